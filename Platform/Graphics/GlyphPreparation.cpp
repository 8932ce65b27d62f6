#include "Graphics/GlyphPreparation.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include "Foundation/DispatchQueue.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "Graphics/TextLayout.h"

namespace gfx {

namespace {

// Characters drawn in one line, which a canvas of a few lines' height holds.
constexpr size_t kCharactersPerLine = 16;

// The bytes of the UTF-8 character starting at `start`; a byte that starts
// no whole character stands alone (the layout shows it as U+FFFD).
size_t characterLength(const std::string& text, size_t start)
{
    const auto lead = static_cast<unsigned char>(text[start]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (start + length > text.size())
        return 1;
    for (size_t index = start + 1; index < start + length; ++index) {
        if ((static_cast<unsigned char>(text[index]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

// The characters each font has had drawn at each scale by a preparation,
// shared by every thread. A process reset forgets them, as a fresh process
// knows none (the glyphs stay drawn, so a later preparation redraws them
// cheaply): a test judges what it prepared itself, whatever ran before it.
class PreparedCharacters {
public:
    static PreparedCharacters& shared()
    {
        static PreparedCharacters prepared;
        [[maybe_unused]] static const bool registered =
            fnd::ProcessReset::add("prepared glyphs", [] { prepared.forget(); });
        return prepared;
    }

    // Of `characters`, those not yet prepared in `font` at `scale`.
    std::vector<std::string> notYet(const Font& font, double scale, std::vector<std::string> characters) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_characters.find(keyOf(font, scale));
        if (found == m_characters.end())
            return characters;
        std::erase_if(characters, [&](const std::string& character) { return found->second.contains(character); });
        return characters;
    }
    void add(const Font& font, double scale, const std::vector<std::string>& characters)
    {
        const std::lock_guard lock(m_mutex);
        m_characters[keyOf(font, scale)].insert(characters.begin(), characters.end());
    }
    void forget()
    {
        const std::lock_guard lock(m_mutex);
        m_characters.clear();
    }

private:
    using Key = std::tuple<double, bool, double>;
    static Key keyOf(const Font& font, double scale) { return {font.size, font.bold, scale}; }

    mutable std::mutex m_mutex;
    std::map<Key, std::set<std::string>> m_characters;
};

// The different characters of the texts it reads, in the order they first
// come, at most `most` of them, read from the first kMostCharactersReadPerText
// of each text.
class DifferentCharacters {
public:
    explicit DifferentCharacters(size_t most) : m_most(most) {}

    // False once `most` characters are held: the rest need not be read.
    bool read(const std::string& text)
    {
        size_t read = 0;
        for (size_t start = 0; start < text.size() && read < kMostCharactersReadPerText; ++read) {
            if (m_characters.size() == m_most)
                return false;
            const size_t length = characterLength(text, start);
            std::string character = text.substr(start, length);
            start += length;
            if (m_seen.insert(character).second)
                m_characters.push_back(std::move(character));
        }
        return m_characters.size() < m_most;
    }
    std::vector<std::string> take() { return std::move(m_characters); }

private:
    size_t m_most;
    std::set<std::string> m_seen;
    std::vector<std::string> m_characters;
};

// Draws the characters of every entry of `texts` in `font` not yet prepared so.
void drawOnce(const std::vector<TextsInFont>& texts, const Font& font, double scale)
{
    DifferentCharacters different(kMostPreparedCharacters);
    for (const TextsInFont& inFont : texts) {
        if (inFont.font != font)
            continue;
        if (!std::all_of(inFont.texts.begin(), inFont.texts.end(),
                         [&](const std::string& text) { return different.read(text); }))
            break;
    }
    PreparedCharacters& prepared = PreparedCharacters::shared();
    const std::vector<std::string> characters = prepared.notYet(font, scale, different.take());
    if (characters.empty())
        return;
    const TextStyle style{font};
    // Wide characters are about as wide as the font is large: twice that leaves room.
    Canvas canvas({2 * font.size * kCharactersPerLine, 3 * font.size}, scale);
    for (size_t start = 0; start < characters.size(); start += kCharactersPerLine) {
        std::string line;
        for (size_t index = start; index < std::min(start + kCharactersPerLine, characters.size()); ++index)
            line += characters[index];
        canvas.drawText(TextLayout(line, style, 0), {0, 0}, Color::black());
    }
    prepared.add(font, scale, characters);
}

} // namespace

std::string preparedStart(std::string_view text)
{
    return std::string(text.substr(0, 4 * kMostCharactersReadPerText));
}

void drawGlyphsOnce(const std::vector<TextsInFont>& texts, double scale)
{
    // One drawing per font, however many entries name it.
    std::vector<Font> fonts;
    for (const TextsInFont& inFont : texts)
        if (std::find(fonts.begin(), fonts.end(), inFont.font) == fonts.end())
            fonts.push_back(inFont.font);
    for (const Font& font : fonts)
        drawOnce(texts, font, scale);
}

void prepareGlyphs(std::vector<TextsInFont> texts, double scale, std::function<void()> ready)
{
    // Everything goes by value: the worker may still run while the caller is gone.
    fnd::DispatchQueue::global().async([texts = std::move(texts), scale, ready = std::move(ready)] {
        drawGlyphsOnce(texts, scale);
        if (ready)
            fnd::RunLoop::main().postFromAnyThread(ready);
    });
}

bool glyphsPrepared(const Font& font, double scale, const std::string& text)
{
    DifferentCharacters different(text.size());
    different.read(text);
    return PreparedCharacters::shared().notYet(font, scale, different.take()).empty();
}

} // namespace gfx
