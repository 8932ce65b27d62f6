#pragma once
#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include "Host/Outcome.h"
#include "Host/Tour.h"

// The verbs of a tour (Tour.h lists them for its writers): one table, each
// verb with what its line must hold and the handler that plays it, so that a
// line the parser accepts always has a handler, and a handler reads only the
// words its grammar guarantees.
namespace host {

class Driver;

// What a step plays against.
struct TourPlayer {
    Driver& driver;
    const std::string& outputFolder;
    std::ostream& listings;
};

struct TourVerb {
    const char* name;
    // Words that must follow the verb, and from which of them on they are numbers.
    size_t words;
    size_t firstNumber;
    // Whether the rest of the line is one free text that must be there.
    bool text;
    // Words that may follow the required ones.
    size_t optionalWords;
    // What is wrong with a step whose words read well; the empty text when nothing is.
    std::string (*check)(const TourStep& step);
    Outcome (*play)(TourPlayer& player, const TourStep& step);
};

// Its verb, or nullptr for a name no verb has.
const TourVerb* tourVerbNamed(const std::string& name);

// The screens "open" steps push, by name (Tour::registerScreen).
std::map<std::string, Tour::ScreenMaker>& registeredTourScreens();

} // namespace host
