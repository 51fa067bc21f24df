// glintwood-archive-builder <item folder> <output file> [--plain-index] [--no-scramble] [--pack <category>]...
//
// Writes the content archive of an item folder (see ContentArchiveBuilder.h). Run by the build and by
// hand; exits with 0 on success, 1 when the folder cannot be archived, 2 on a wrong command line.

#include "resources/archive-builder/ContentArchiveBuilder.h"

#include <iostream>

namespace
{
    int usage (const char* problem)
    {
        std::cerr << "glintwood-archive-builder: " << problem << "\n"
                  << "usage: glintwood-archive-builder <item folder> <output file>"
                     " [--plain-index] [--no-scramble] [--pack <category>]...\n";
        return 2;
    }

    juce::File absoluteFile (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
}

int main (int argc, char** argv)
{
    ContentArchiveBuilder::Options options;
    juce::StringArray paths;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument = juce::String::fromUTF8 (argv[i]);

        if (argument == "--plain-index")
            options.compressedIndex = false;
        else if (argument == "--no-scramble")
            options.scrambled = false;
        else if (argument == "--pack")
        {
            if (++i >= argc)
                return usage ("--pack needs a category name");

            options.packedCategories.add (juce::String::fromUTF8 (argv[i]));
        }
        else if (argument.startsWith ("--"))
            return usage ("unknown option");
        else
            paths.add (argument);
    }

    if (paths.size() != 2)
        return usage ("expected an item folder and an output file");

    juce::String error;

    if (! ContentArchiveBuilder (options).writeArchive (absoluteFile (paths[0]), absoluteFile (paths[1]), error))
    {
        std::cerr << "glintwood-archive-builder: " << error << "\n";
        return 1;
    }

    return 0;
}
