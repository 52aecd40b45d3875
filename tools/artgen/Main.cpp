// Draws every embedded image of the program and writes the files plus the source that
// embeds them. Runs at build time without a display.
#include "AppIcons.h"
#include "ArtSet.h"
#include "ArtWriter.h"
#include "Previews.h"

#include <iostream>

int main (int argc, char* argv[])
{
    // The GUI initialiser brings up JUCE's graphics and font support that every painter needs, and
    // keeps it alive until main returns.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    // This looks up an option and takes the argument after it. An absent option yields an empty
    // string, and so does one given as the last argument, since StringArray returns an empty
    // string past its end.
    auto value = [&] (const char* option) { return args.indexOf (option) >= 0 ? args[args.indexOf (option) + 1] : juce::String(); };
    auto outDir = value ("--out");
    auto sheet = value ("--sheet");
    auto only = value ("--only");
    auto preview = value ("--preview");

    auto here = juce::File::getCurrentWorkingDirectory();
    // The preview and icon modes are tested in this order and each returns at once, so only the
    // first one given runs. They exit 0 on success and 1 on failure.
    if (auto pages = value ("--pages"); pages.isNotEmpty())
        return Previews::pages (here.getChildFile (pages)) ? 0 : 1;
    if (auto bank = value ("--faderbank"); bank.isNotEmpty())
        return Previews::faderBank (here.getChildFile (bank)) ? 0 : 1;
    if (preview.isNotEmpty())
        return Previews::knobs (here.getChildFile (preview)) ? 0 : 1;
    if (auto icons = value ("--icons"); icons.isNotEmpty())
        return AppIcons::writeHicolor (here.getChildFile (icons), "quenlow") ? 0 : 1;

    if (outDir.isEmpty() && sheet.isEmpty())
    {
        // Exit code 2 marks a usage error, kept apart from the 1 returned when painting or writing
        // fails.
        std::cerr << "usage: artgen --out <dir> [--only <name part>] | --sheet <file.png>\n"
                     "       artgen --preview <file.png> | --faderbank <file.png> | --pages <dir>\n"
                     "       artgen --icons <dir>   (the desktop icon at the hicolor sizes)\n";
        return 2;
    }

    auto items = ArtSet::all();
    // --only keeps the items whose name contains the given text, matched case-sensitively, so a
    // single image can be regenerated.
    if (only.isNotEmpty())
        items.erase (std::remove_if (items.begin(), items.end(), [&] (auto& i) { return ! i.name.contains (only); }),
                     items.end());

    ArtWriter writer (items);
    // Everything is painted before either output is requested, and a failed paint ends the run
    // before any write call.
    if (! writer.paintAll())
        return 1;

    // --out and --sheet may both be given; each path is resolved against the working directory.
    if (outDir.isNotEmpty() && ! writer.writeFiles (juce::File::getCurrentWorkingDirectory().getChildFile (outDir)))
        return 1;

    if (sheet.isNotEmpty() && ! writer.writeContactSheet (juce::File::getCurrentWorkingDirectory().getChildFile (sheet)))
        return 1;

    return 0;
}
