#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include "Foundation/Value.h"

class personLog;

// Writes what the server confirmed into the stored signed-in user ("USER").
// Every write reads the user stored at that moment, so replies in flight
// together (a portrait upload and a profile save) each add their own fields
// without undoing the other's, and a reply that arrives after sign-out, or
// after another user signed in, is dropped instead of bringing its user back.
class StoredUserWriter {
public:
    // Applies `change` to the user stored now and stores it again, when that
    // user still has `uid`. Returns whether it wrote.
    static bool change(const std::string& uid, const std::function<void(personLog&)>& change);

    // Takes each of `keys` that `data` holds as a text into the user stored
    // now (same uid rule). Numbers, nulls, absent keys and other kinds are
    // left out, so a reply that lacks a field never blanks it.
    static bool takeTexts(const std::string& uid, const fnd::Value& data, std::initializer_list<const char*> keys);
};
