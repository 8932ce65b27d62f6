/*
 * Reads a tour text into steps and plays them against a Driver. parse skips blank lines and #
 * lines and reads every other line by its verb's grammar from tourVerbNamed. At the first bad line
 * it stops and stores the error in m_parseError. play returns that stored error first, then makes
 * the output folder, then runs each step's verb in order. It stops at the first failing step or
 * once the stop callback returns true.
 */
#include "Host/Tour.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Host/TourVerbs.h"

namespace host {

namespace {

std::string trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    // For "  go \r", begin is 2 and the last kept character is at 3, so the substring has length
    // 2, giving "go".
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

std::optional<double> number(const std::string& word)
{
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // Rejects an empty word, trailing characters such as "3x", and infinities or NaN.
    if (end == word.c_str() || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads one line into `step` by its verb's grammar; the empty text, or what is wrong with the line.
std::string parseLine(const std::string& line, TourStep& step)
{
    std::istringstream words(line);
    words >> step.verb;
    const TourVerb* verb = tourVerbNamed(step.verb);
    if (!verb)
        return "unknown step '" + step.verb + "'";
    // Words at index firstNumber or later must be numbers; each such word goes into numbers and,
    // as text, into words as well.
    for (size_t index = 0; index < verb->words + verb->optionalWords; ++index) {
        std::string word;
        if (!(words >> word)) {
            // Running out of words is an error only among the required ones; running out among the
            // optional ones just ends the loop.
            if (index < verb->words)
                return "'" + step.verb + "' needs " + std::to_string(verb->words) + " word(s)";
            break;
        }
        if (index >= verb->firstNumber) {
            std::optional<double> value = number(word);
            if (!value)
                return "'" + word + "' is not a number";
            step.numbers.push_back(*value);
        }
        step.words.push_back(word);
    }
    std::string rest;
    // Whatever follows the counted words is the verb's text, kept whole with its inner spaces and
    // added as the last entry of words.
    std::getline(words, rest);
    rest = trimmed(rest);
    if (verb->text && rest.empty())
        return "'" + step.verb + "' needs a text";
    if (!verb->text && !rest.empty())
        return "unexpected '" + rest + "' after '" + step.verb + "'";
    if (verb->text)
        step.words.push_back(rest);
    // The verb's own check runs last and has the final say; an empty string from it means the line
    // is good.
    return verb->check(step);
}

} // namespace

void Tour::registerScreen(const std::string& name, ScreenMaker make)
{
    registeredTourScreens()[name] = std::move(make);
}

Tour Tour::parse(const std::string& text)
{
    Tour tour;
    std::istringstream lines(text);
    std::string line;
    // Comment and blank lines are counted too, so an error's number is the file's own line number.
    for (int number = 1; std::getline(lines, line); ++number) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        TourStep step;
        step.line = number;
        if (std::string problem = parseLine(line, step); !problem.empty()) {
            tour.m_parseError = {false, number, problem};
            return tour;
        }
        tour.m_steps.push_back(std::move(step));
    }
    return tour;
}

Tour Tour::load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Tour tour;
        tour.m_parseError = {false, 0, "cannot read the tour " + path};
        return tour;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

TourResult Tour::play(Driver& driver, const std::string& outputFolder, const std::function<bool()>& stopped,
                      std::ostream& listings) const
{
    if (!m_parseError.passed)
        return m_parseError;
    if (!outputFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(outputFolder, error);
        if (error)
            return {false, 0, "cannot make the output folder " + outputFolder + ": " + error.message()};
    }
    TourPlayer player {driver, outputFolder, listings};
    for (const TourStep& step : m_steps) {
        // Every step was read by its verb's grammar, so the verb is there.
        if (Outcome outcome = tourVerbNamed(step.verb)->play(player, step); !outcome)
            return {false, step.line, outcome.message()};
        // Checked after each step, so the step that set the stop condition still finishes.
        if (stopped && stopped())
            break;
    }
    return {};
}

} // namespace host
