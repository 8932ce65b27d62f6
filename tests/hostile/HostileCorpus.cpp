/*
 * Builds the replies a broken or hostile server might give, so that each screen action can be run
 * against each of them. genericEntries covers bodies of wrong shape, non-2xx statuses, dropped and
 * silent connections and huge streams. It is built once and cached. poisonedEntries takes one
 * valid reply of an action, lists every JSON pointer in it with collectPointers, and derives
 * variants. To make each variant it marks values with a placeholder text and splices raw JSON over
 * the placeholder's printed form. corpusFor puts the generic entries first, then the poisoned
 * forms of each success reply.
 */
#include "hostile/HostileCorpus.h"

#include <functional>
#include <optional>
#include <string>
#include "Foundation/Value.h"
#include "hostile/HostilePictures.h"
#include "support/RepeatedText.h"

namespace hostile {

namespace {

// Values are spliced into bodies as JSON text: a reply nested 100,000 deep
// cannot be built as a value (the printer recurses), only as text.
constexpr const char* kPlaceholder = "\x01hostile\x01";
// 1 << 20 = 1,048,576 bytes; kMegabyte / 4 is 262,144.
constexpr size_t kMegabyte = 1 << 20;
// A page far longer than any screen asks for.
constexpr size_t kManyRows = 10000;

std::string quoted(const std::string& text)
{
    // Printing the text as a JSON value adds the quotes and escapes, so the result is a valid JSON
    // string literal.
    return fnd::Value(text).dump();
}

std::string nestedLists(size_t depth)
{
    // Depth 3 gives "[[[]]]". Only text is built, so any depth fits without recursion.
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string nestedObjects(size_t depth)
{
    // Depth 2 gives {"a":{"a":1}}: one "a" key per level, closed by the same number of braces.
    std::string text;
    for (size_t level = 0; level < depth; ++level)
        text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}

struct Poison {
    const char* name;
    std::string json;
};

// The hostile values a server puts where a text or a number belongs. Texts
// are 256 KB here (every text and every number of a reply takes one).
const std::vector<Poison>& poisons()
{
    // Function-local static: the 256 KB texts and the deep list are built on first use and shared
    // by every call.
    static const std::vector<Poison> values = {
        {"null", "null"},
        {"empty text", quoted("")},
        {"256 KB without a break", quoted(std::string(kMegabyte / 4, 'X'))},
        {"256 KB of Chinese", quoted(filledTo("投资人认证项目", kMegabyte / 4))},
        {"256 KB of words", quoted(filledTo("invest in ", kMegabyte / 4))},
        {"joiners, controls and markup", R"("👨‍👩‍👧‍👦 e\u0301 \u202eمرحبا\u202c &=+%25 <b>\t\n\u0000 end")"},
        {"object", R"({"b":2})"},
        {"list", R"([1,"a",null])"},
        {"huge number", "1e308"},
        {"negative", "-1"},
        {"largest integer", "9223372036854775807"},
        {"beyond 64 bits", "18446744073709551616"},
        {"fraction", "0.5"},
        {"true", "true"},
        {"lists 100000 deep", nestedLists(100000)},
    };
    return values;
}

// Every JSON pointer under `value`, its containers before their contents.
void collectPointers(const fnd::Value& value, const fnd::Value::json_pointer& at,
                     std::vector<fnd::Value::json_pointer>& pointers)
{
    // The root itself gets no pointer. For {"data":{"user":{"uid":"u1"}}} the list is /data,
    // /data/user, /data/user/uid, in that order.
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            pointers.push_back(at / key);
            collectPointers(child, at / key, pointers);
        }
    } else if (value.is_array()) {
        // Array elements get their index as the pointer token, so the later erase code can read it
        // back with stoul.
        for (size_t index = 0; index < value.size(); ++index) {
            pointers.push_back(at / index);
            collectPointers(value[index], at / index, pointers);
        }
    }
}

// `value` printed with every placeholder text replaced by `json`.
std::string splice(const fnd::Value& value, const std::string& json)
{
    // The placeholder sits in the value as an ordinary string, so it prints as a quoted JSON
    // string; that quoted form is what gets searched for.
    std::string body = value.dump();
    const std::string marker = quoted(kPlaceholder);
    // The search resumes after the JSON just inserted, so a poison that happens to contain the
    // marker is never rescanned.
    for (size_t at = body.find(marker); at != std::string::npos; at = body.find(marker, at + json.size()))
        body.replace(at, marker.size(), json);
    return body;
}

// A megabyte where a person reads a text: a name, an address, a remark.
const std::vector<Poison>& megabyteTexts()
{
    // Function-local static, built on first use; poisonedEntries cycles through these three in
    // turn.
    static const std::vector<Poison> values = {
        {"1 MB without a break", quoted(std::string(kMegabyte, 'X'))},
        {"1 MB of Chinese", quoted(filledTo("投资人认证项目", kMegabyte))},
        {"1 MB of words", quoted(filledTo("invest in ", kMegabyte))},
    };
    return values;
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The size check comes first, so a key shorter than the ending never reaches compare with an
    // out-of-range position.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A key whose text the application sends back with later requests (an id, the
// user's uid and account, a dictionary's value, the messaging account): not a
// text anyone reads on a card, and a megabyte there costs its requests'
// enciphering, not a frame's layout. The 256 KB poisons still reach them.
bool isIdentity(const std::string& key)
{
    // Exact names first. The suffix checks then catch keys such as "projectId", "toUid" or
    // "service_id"; the match is case-sensitive, so "identity" is not caught.
    for (const char* identity : {"id", "uid", "account", "val", "huanxinPass"})
        if (key == identity)
            return true;
    return endsWith(key, "Id") || endsWith(key, "Uid") || endsWith(key, "_id");
}

// `list` grown to kManyRows rows by repeating its own rows; a row's "id"
// text gets the copy's number, so rows that tell themselves apart by id do.
fnd::Value grownList(const fnd::Value& list)
{
    // Rows are copied by cycling the source. For example, a one-row list whose id is "p1" gives
    // ids "p1-0" through "p1-9999". The list must not be empty, because index % size needs a size.
    fnd::Value rows = fnd::Value::array();
    for (size_t index = 0; index < kManyRows; ++index) {
        fnd::Value row = list[index % list.size()];
        if (row.is_object() && row.contains("id") && row["id"].is_string())
            row["id"] = row["id"].get<std::string>() + "-" + std::to_string(index);
        rows.push_back(std::move(row));
    }
    return rows;
}

Entry reply(std::string name, std::string body, long status = 200)
{
    // Every entry made here is an immediate reply, with status 200 unless another status is given.
    return {std::move(name), Delivery::Reply, status, std::move(body)};
}

std::vector<Entry> makeGenericEntries()
{
    // Entries with a streamed size list the bytes and the length flag after the empty body. Only
    // the last one states its length.
    std::vector<Entry> entries = {
        reply("empty body", ""),
        reply("bare null", "null"),
        reply("bare true", "true"),
        reply("bare number", "1"),
        reply("bare text", quoted("成功")),
        reply("empty list", "[]"),
        reply("list of replies", R"([{"retCode":1,"data":{}}])"),
        reply("empty object", "{}"),
        reply("not JSON", "<html><body>502 Bad Gateway</body></html>"),
        reply("cut short", R"({"retCode":1,"data":{"user":{"uid":"u1)"),
        reply("invalid UTF-8", "{\"retCode\":0,\"msg\":\"\xff\xfe\xfd\"}"),
        reply("byte order mark", "\xef\xbb\xbf{\"retCode\":0,\"msg\":\"BOM\"}"),
        reply("lists 200000 deep", nestedLists(200000)),
        reply("objects 200000 deep under data", R"({"retCode":1,"data":)" + nestedObjects(200000) + "}"),
        reply("100000 items under data", R"({"retCode":1,"data":[)" + filledTo("{},", 300000) + "{}]}"),
        reply("duplicate keys", R"({"retCode":0,"retCode":1,"msg":"第一","msg":{"b":2},"data":{},"data":{"user":{}}})"),
        reply("retCode beyond a double", R"({"retCode":1e400,"msg":"溢出"})"),
        reply("status 500", R"({"retCode":1,"msg":"服务器错误"})", 500),
        reply("status 404", "", 404),
        reply("status 503", "<html>Service Unavailable</html>", 503),
        reply("status 302", "", 302),
        {"connection closed", Delivery::TransportFailure, 0, ""},
        {"no answer", Delivery::NoAnswer, 0, ""},
        {"reply lost after the server got the request", Delivery::LostAfterSending, 0, ""},
        {"16 MB + 1 streamed without a length", Delivery::Streamed, 200, "", (16 * kMegabyte) + 1},
        {"100 MB streamed without a length", Delivery::Streamed, 200, "", 100 * kMegabyte},
        {"1 GB streamed without a length", Delivery::Streamed, 200, "", 1024 * kMegabyte},
        {"1 GB, its length stated", Delivery::Streamed, 200, "", 1024 * kMegabyte, true},
    };
    // One retCode entry per poison. Each keeps a message and an empty data object, so only retCode
    // is wrong.
    for (const Poison& poison : poisons())
        entries.push_back(reply(std::string("retCode ") + poison.name,
                                R"({"retCode":)" + poison.json + R"(,"msg":"失败","data":{}})"));
    // A retCode that is the text "1", not the number 1.
    entries.push_back(reply("retCode a numeric text", R"({"retCode":"1","msg":"成功","data":{}})"));
    const std::pair<const char*, std::string> messages[] = {
        {"1 MB without a break", quoted(std::string(kMegabyte, 'X'))},
        {"1 MB of Chinese", quoted(filledTo("服务器繁忙请稍后再试", kMegabyte))},
        {"1 MB of words", quoted(filledTo("server busy ", kMegabyte))},
        {"480 characters", quoted(filledTo("服务器繁忙，请稍后再试。", 480 * 3))},
        {"a stack trace", quoted(filledTo("java.lang.NullPointerException\n\tat Dispatcher.handle(Dispatcher.java:42)\n", 20000))},
        {"an object", R"({"b":2})"},
        {"a list", R"(["错误"])"},
        {"a number", "500"},
    };
    // Every message entry has retCode 0, so the screen shows a failure carrying that message.
    for (const auto& [name, json] : messages)
        entries.push_back(reply(std::string("msg ") + name, R"({"retCode":0,"msg":)" + json + "}"));
    return entries;
}

} // namespace

const std::vector<Entry>& genericEntries()
{
    // Built once, at the first call; corpusFor copies from this cached list for every action.
    static const std::vector<Entry> entries = makeGenericEntries();
    return entries;
}

std::vector<Entry> poisonedEntries(const std::string& label, const std::string& success)
{
    // A success reply that does not parse gives no entries at all: not even the unchanged reply or
    // its late form.
    std::optional<fnd::Value> parsed = fnd::parseJSON(success);
    if (!parsed)
        return {};
    const fnd::Value& valid = *parsed;
    std::vector<fnd::Value::json_pointer> pointers;
    collectPointers(valid, fnd::Value::json_pointer(), pointers);

    // Both first entries send the reply unchanged. The second only arrives after the request has
    // timed out.
    std::vector<Entry> entries = {reply(label, success), {label + ", after the time-out", Delivery::LateReply, 200, success}};
    struct Kind {
        const char* name;
        std::function<bool(const fnd::Value&)> matches;
        const std::vector<Poison>& values;
    };
    const Kind kinds[] = {
        {"every text", [](const fnd::Value& value) { return value.is_string(); }, poisons()},
        {"every number", [](const fnd::Value& value) { return value.is_number(); }, poisons()},
    };
    for (const Kind& kind : kinds) {
        // All matching values in one copy get the placeholder, so each poison replaces every text
        // (or every number) at once and gives one entry.
        fnd::Value marked = valid;
        bool any = false;
        for (const auto& pointer : pointers) {
            if (kind.matches(valid.at(pointer))) {
                marked.at(pointer) = kPlaceholder;
                any = true;
            }
        }
        // A kind that matches nothing would only send the valid reply again, so it is left out.
        if (!any)
            continue;
        for (const Poison& poison : kind.values)
            entries.push_back(reply(label + ", " + kind.name + " " + poison.name, splice(marked, poison.json)));
    }
    size_t turn = 0;
    for (const auto& pointer : pointers) {
        // pointer.back() is the last token, so an array element such as /data/user/tags/0 is
        // checked by its index "0" and still gets a megabyte.
        if (!valid.at(pointer).is_string() || isIdentity(pointer.back()))
            continue;
        // The three kinds of megabyte take turns, so each reply meets them all.
        const Poison& megabyte = megabyteTexts()[turn++ % megabyteTexts().size()];
        fnd::Value marked = valid;
        marked.at(pointer) = kPlaceholder;
        entries.push_back(reply(label + ", " + pointer.to_string() + " " + megabyte.name, splice(marked, megabyte.json)));
    }
    for (const auto& pointer : pointers) {
        const fnd::Value& list = valid.at(pointer);
        // An empty list has no row to copy, and grownList needs one.
        if (!list.is_array() || list.empty())
            continue;
        fnd::Value grown = valid;
        grown.at(pointer) = grownList(list);
        entries.push_back(reply(label + ", " + pointer.to_string() + " " + std::to_string(kManyRows) + " rows",
                                grown.dump()));
    }
    for (const auto& pointer : pointers) {
        fnd::Value without = valid;
        // Each entry removes one value at a time from a fresh copy. Nested values get their own
        // entries as well as being removed along with their parent.
        fnd::Value& parent = without.at(pointer.parent_pointer());
        if (parent.is_array())
            parent.erase(static_cast<size_t>(std::stoul(pointer.back())));
        else
            parent.erase(pointer.back());
        entries.push_back(reply(label + ", without " + pointer.to_string(), without.dump()));
        // Only objects are also replaced by the four other shapes; lists, texts and numbers are
        // only removed.
        if (!valid.at(pointer).is_object())
            continue;
        fnd::Value marked = valid;
        marked.at(pointer) = kPlaceholder;
        for (const char* shape : {"[]", R"("x")", "1", "null"})
            entries.push_back(reply(label + ", " + pointer.to_string() + " as " + shape, splice(marked, shape)));
    }
    // The picture entries come last and are empty when the reply names no picture address.
    std::vector<Entry> pictures = pictureEntries(label, success);
    entries.insert(entries.end(), pictures.begin(), pictures.end());
    return entries;
}

std::vector<Entry> corpusFor(const std::vector<std::string>& successReplies)
{
    std::vector<Entry> entries = genericEntries();
    for (size_t index = 0; index < successReplies.size(); ++index) {
        std::vector<Entry> poisoned =
            poisonedEntries("success reply " + std::to_string(index + 1), successReplies[index]);
        entries.insert(entries.end(), poisoned.begin(), poisoned.end());
    }
    return entries;
}

} // namespace hostile
