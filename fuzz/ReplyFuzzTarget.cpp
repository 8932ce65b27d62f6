// Fuzzes what every screen does with a server reply: the coercions of
// Foundation/Value.h and the key-by-key fills of the models, with the archive
// round trip that stores a user in the defaults. One input is one reply body.
// A broken rule aborts, which the fuzzer reports with the input that broke it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "Core/MSCoding.h"
#include "Core/filterMd.h"
#include "Core/personDetail.h"
#include "Core/personLog.h"
#include "Foundation/Value.h"

namespace {

// Values of one reply looked at, at most: a list of a million items is read
// no further than a screen would show it.
constexpr int kMostValues = 4096;

void require(bool holds, const char* rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "reply fuzzing: broken rule: %s\n", rule);
    std::abort();
}

// The coercions of one value, with the rules they promise.
void coerce(const fnd::Value& value)
{
    long number = fnd::intValue(value);
    double floating = fnd::doubleValue(value);
    bool truth = fnd::boolValue(value);
    std::string text = fnd::textForm(value);
    std::string shown = fnd::displayText(value);
    require(!value.is_null() || (shown.empty() && text == "<null>"), "null shows as the empty text");
    if (value.is_string())
        require(text == value.get_ref<const std::string&>() && shown == text, "a text shows as it is");
    if (value.is_boolean())
        require(number == (truth ? 1 : 0) && floating == number, "a bool reads as 1 or 0");
    if (value.is_number_integer() && !value.is_number_unsigned())
        require(number == value.get<int64_t>(), "an integer reads as itself");

    long units = fnd::utf16Length(text);
    for (long limit : {0L, 1L, 11L, 50L, units}) {
        std::string prefix = fnd::prefixOfLength(text, limit);
        require(text.compare(0, prefix.size(), prefix) == 0, "a limited text is a prefix");
        require(fnd::utf16Length(prefix) <= limit, "a limited text keeps to its limit");
    }
}

// Every value of a reply, breadth first, up to kMostValues.
void coerceAll(const fnd::Value& reply)
{
    std::vector<const fnd::Value*> queue{&reply};
    for (size_t next = 0; next < queue.size() && next < static_cast<size_t>(kMostValues); ++next) {
        const fnd::Value& value = *queue[next];
        coerce(value);
        coerce(fnd::at(value, "retCode"));
        coerce(fnd::at(value, 0));
        if (value.is_structured())
            for (const fnd::Value& child : value)
                queue.push_back(&child);
    }
}

// A model filled from `dictionary`, archived, kept as JSON text the way the
// user defaults keep it, and read back: what comes back is what was stored.
template <typename Model>
void fillAndStore(const fnd::Value& dictionary)
{
    Model filled;
    filled.setValuesForKeysWithDictionary(dictionary);
    fnd::Value archive = MSCoding::archivedValue(filled);
    std::optional<fnd::Value> kept = fnd::parseJSON(archive.dump());
    require(kept && *kept == archive, "an archive reads back from its text");
    std::shared_ptr<Model> restored = MSCoding::unarchivedObject<Model>(*kept);
    require(restored != nullptr, "an archive of a model is one");
    require(MSCoding::archivedValue(*restored) == archive, "a restored model archives as it was stored");
}

void fillModels(const fnd::Value& dictionary)
{
    fillAndStore<personLog>(dictionary);
    fillAndStore<personDetail>(dictionary);
    fillAndStore<filterMd>(dictionary);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view body(reinterpret_cast<const char*>(data), size);
    // A body that is no JSON reads as a reply without keys.
    const fnd::Value reply = fnd::parseJSON(body).value_or(fnd::Value());
    coerceAll(reply);
    // The raw bytes as a text (a server's text need not be valid UTF-8).
    coerce(fnd::Value(std::string(body)));

    for (const fnd::Value* dictionary :
         {&reply, &fnd::at(reply, "data"), &fnd::at(reply, "data", "user"), &fnd::at(reply, "data", "huanxinVO")})
        fillModels(*dictionary);
    const fnd::Value& items = fnd::at(reply, "data", "dicts");
    for (size_t index = 0; index < items.size() && index < 64; ++index)
        fillModels(fnd::at(items, index));
    return 0;
}
