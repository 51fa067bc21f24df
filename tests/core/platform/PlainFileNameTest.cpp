/*
 * Runs a table of names through isPlainFileName and compares each verdict; a name marked plain
 * must also resolve to a direct child of a fixed folder path. Only paths are computed, so the
 * folder need not exist.
 */
#include "core/platform/PlainFileName.h"

#include <gtest/gtest.h>

TEST (PlainFileName, OnlyNamesThatStayInsideTheirFolderPass)
{
    struct Case { const char* name; bool plain; };
    const Case cases[] = {
        { "Glintwood.plist",      true  },
        { "origBeforeEdit.tmp",   true  },
        { "...",                  true  },
        { ".hidden",              true  },
        { "a~b",                  true  },
        { "with space",           true  },
        { "",                     false },
        { ".",                    false },
        { "..",                   false },
        { "../up",                false },
        { "a/b",                  false },
        { "/etc",                 false },
        { "back\\slash",          false },
        { "~",                    false },   // juce::File reads these as home folders
        { "~root",                false },
    };

    const auto folder = juce::File ("/tmp/glintwood-plain-name-folder");

    for (const auto& c : cases)
    {
        EXPECT_EQ (isPlainFileName (c.name), c.plain) << "\"" << c.name << "\"";

        // getChildFile resolves separators, dot segments and absolute paths, so an accepted "a/b"
        // would give the parent folder/a and fail here.
        if (c.plain)
            EXPECT_EQ (folder.getChildFile (c.name).getParentDirectory(), folder) << c.name;
    }
}
