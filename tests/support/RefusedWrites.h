#pragma once
#include <string>

// Makes every write of one stored file fail while the object lives, as a full
// disk would, for any user, root included (a folder's mode does not stop
// root): the file's place holds a folder with a file in it, so the rename that
// puts each new version in place fails. What the store read before stays in
// its memory; the file itself is gone for the object's life, so use it after
// the store has read the file. When the object ends the place is empty again
// and the next write succeeds.
//
//   RefusedWrites full(fnd::UserDefaults::filePath());
class RefusedWrites {
public:
    explicit RefusedWrites(std::string path);
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

private:
    std::string m_path;
};
