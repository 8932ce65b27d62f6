#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <gtest/gtest.h>

#include "Foundation/WriteFailure.h"
#include "TestFolder.h"
#include "support/SmallFileSystem.h"

// What a failed write under a folder is told as: no room where the folder
// (or the nearest part of its path that exists) takes writes, not writable
// where it does not.
TEST(WriteFailure, AFolderThatTakesWritesHasNoRoomAndAnyOtherIsNotWritable)
{
    TestFolder folder;
    std::ofstream(folder.path() + "/file") << "a file where a folder belongs";
    SmallFileSystem readOnly(folder.path() + "/mounted", 64 * 1024);
    struct Case {
        const char* name;
        std::string path;
        fnd::WriteFailure expected;
    };
    const Case cases[] = {
        {"a writable folder", folder.path(), fnd::WriteFailure::NoRoom},
        {"a folder still to be made in one", folder.path() + "/chat/alice", fnd::WriteFailure::NoRoom},
        {"a file where the folder belongs", folder.path() + "/file", fnd::WriteFailure::NotWritable},
        {"a folder under that file", folder.path() + "/file/alice", fnd::WriteFailure::NotWritable},
        {"a read-only file system", folder.path() + "/mounted/alice", fnd::WriteFailure::NotWritable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path.find("/mounted") != std::string::npos && (!readOnly.isMounted() || !readOnly.setReadOnly(true))) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << readOnly.why() << "\n";
            continue;
        }
        EXPECT_EQ(fnd::writeFailureUnder(c.path), c.expected);
    }
}
