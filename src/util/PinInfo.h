#pragma once
// The readings of one group (normally one character) of a spelled name.

#include <string>
#include <vector>

struct PinInfo {
    std::vector<std::string> fullList;   // the readings, in table order
    std::vector<std::string> firstList;  // the initial of each, by code point ("" for an empty reading)
};
