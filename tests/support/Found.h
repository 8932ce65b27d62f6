#pragma once
#include <optional>
#include <stdexcept>
#include <string>

// What a test helper that hands back a reference looked up: the thing itself
// or, when it is missing, the end of the test with a failure naming what was
// looked for. Such a helper cannot stop the test as ASSERT does (that needs a
// function returning nothing), and using nothing would end the whole test
// program instead of failing one test. GoogleTest reports the exception as a
// failure of the running test, with its text, and goes on with the next.
//
//   return found(dynamic_cast<Cell*>(table.cellForRowAtIndexPath({0, row})), "a cell at row " + std::to_string(row));
class NotFound : public std::runtime_error {
public:
    explicit NotFound(const std::string& lookedFor) : std::runtime_error("not found: " + lookedFor) { }
};

template <typename T>
T& found(T* thing, const std::string& lookedFor)
{
    if (!thing)
        throw NotFound(lookedFor);
    return *thing;
}

template <typename T>
const T& found(const std::optional<T>& thing, const std::string& lookedFor)
{
    if (!thing)
        throw NotFound(lookedFor);
    return *thing;
}
