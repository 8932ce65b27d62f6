#pragma once
#include <string>

// The texts a project card shows, apart from its views so they can be checked alone.

// The introduction with each "/n" (slash, n) as a line break; of one longer
// than a label shows, its start as far as a label keeps it (ui::Label::text).
std::string introductionText(const std::string& intro);

struct AmountLine {
    std::string text;       // "500万/北京/A轮"
    long amountLength = 0;  // of its leading "500万", in characters as the phone counts them
};
// Each part as far as a label keeps it, so a server's megabyte costs no more than a screenful.
AmountLine amountLine(const std::string& amount, const std::string& city, const std::string& raund);
