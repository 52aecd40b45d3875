/*
 * Turns a text rack description into emulated units and back. parse reads one unit per line, plug
 * puts parsed units on the simulated bus with plausible panel readings and the power-cycle delay,
 * and describe writes each emulated unit on the bus as a line in the same format. A line holds a
 * model word, then in any order an optional name of up to eight characters, primary or secondary,
 * firmware=N and dfu; '#' starts a comment.
 */
#include "EmulatedRack.h"

#include "Rack.h"

#include <algorithm>

namespace EmulatedRack
{
namespace
{
    // Readings spread over the middle of the pot windows, so the units look in use.
    uint8_t midReading (int i, int count)
    {
        // Readings start at 60 and step by about 140/count: 16 channels give 60, 68, 77 up to 191;
        // max keeps a zero count from dividing by zero.
        return (uint8_t) (60 + (140 * i) / std::max (count, 1));
    }

    void setPlausiblePanel (sim::EmulatedUnit& unit)
    {
        if (auto* tumo = dynamic_cast<sim::EmulatedTumo*> (&unit))
        {
            auto panel = tumo->panel();
            for (int c = 0; c < 16; ++c)
            {
                panel.levels[(size_t) c] = midReading (c, 16);
                panel.pans[(size_t) c] = 131;
            }
            panel.monitorPots = { 128, 150, 110, 128, 190, 128, 170 };
            panel.unitSwitches = sim::EmulatedTumo::summing;
            tumo->setPanel (panel);
        }
        else if (auto* fask = dynamic_cast<sim::EmulatedFask*> (&unit))
        {
            auto panel = fask->panel();
            // Fask levels run the other way, highest on channel 1.
            for (int c = 0; c < 16; ++c)
                panel.levels[(size_t) c] = midReading (15 - c, 16);
            panel.mainMixL = panel.mainMixR = 180;
            fask->setPanel (panel);
        }
        else if (auto* pelm = dynamic_cast<sim::EmulatedPelm*> (&unit))
        {
            auto panel = pelm->panel();
            for (int i = 0; i < 22; ++i)
                panel.pots[(size_t) i] = midReading (i, 22);
            panel.processingOrder = { 3, 4, 5 };
            pelm->setPanel (panel);
        }
        else if (auto* drel = dynamic_cast<sim::EmulatedDrel*> (&unit))
        {
            auto panel = drel->panel();
            // The 26 pots read as two identical runs of 13.
            for (int i = 0; i < 26; ++i)
                panel.pots[(size_t) i] = midReading (i % 13, 13);
            drel->setPanel (panel);
        }
    }

    const juce::StringArray modelWords { "Tumo", "Kovo", "Fask", "Pelm", "Drel" };

    int productIdOf (const juce::String& word)
    {
        // Text from the first '/' on is dropped and case is ignored, so "Kovo/R" and "tumo" both
        // match; an unknown word gives 0.
        const int i = modelWords.indexOf (word.upToFirstOccurrenceOf ("/", false, false), true);
        return i < 0 ? 0 : i + 1;
    }

    juce::String lineOf (const sim::EmulatedUnit& unit)
    {
        juce::StringArray tokens { modelWords[unit.modelCode() - 1] };
        const auto name = juce::String (unit.name());
        if (name.isNotEmpty())
            tokens.add (name.quoted());
        if (unit.modelCode() == 1 || unit.modelCode() == 3)   // Tumo and Fask have a role
            tokens.add (unit.isPrimary() ? "primary" : "secondary");
        tokens.add ("firmware=" + juce::String (unit.firmwareVersion()));
        if (unit.inFirmwareMode())
            tokens.add ("dfu");
        return tokens.joinIntoString (" ");
    }
}

std::vector<RackUnit> parse (const juce::String& text, juce::StringArray& errors)
{
    std::vector<RackUnit> units;
    juce::StringArray lines;
    lines.addLines (text);
    for (int n = 0; n < lines.size(); ++n)
    {
        const auto line = lines[n].upToFirstOccurrenceOf ("#", false, false).trim();
        if (line.isEmpty())
            continue;
        // A quoted name stays one token with its quotes, which are removed per token below.
        auto tokens = juce::StringArray::fromTokens (line, " \t", "\"");
        tokens.removeEmptyStrings();

        RackUnit unit;
        unit.productId = productIdOf (tokens[0]);
        // An unknown model word rejects the line before its other tokens are read.
        bool ok = unit.productId != 0;
        for (int t = 1; t < tokens.size() && ok; ++t)
        {
            // Keywords match without regard to case; the first other token of up to eight
            // characters becomes the name, and a second or longer one rejects the line.
            const auto token = tokens[t].unquoted();
            if (token.equalsIgnoreCase ("primary"))
                unit.primary = true;
            else if (token.equalsIgnoreCase ("secondary"))
                unit.primary = false;
            else if (token.equalsIgnoreCase ("dfu"))
                unit.firmwareMode = true;
            else if (token.startsWithIgnoreCase ("firmware="))
                unit.firmwareVersion = token.fromFirstOccurrenceOf ("=", false, false).getIntValue();
            else if (unit.name.isEmpty() && token.length() <= 8)
                unit.name = token;
            else
                ok = false;
        }
        // A rejected line adds no unit and is reported with its 1-based number and its text.
        if (ok)
            units.push_back (unit);
        else
            errors.add ("line " + juce::String (n + 1) + ": " + lines[n]);
    }
    return units;
}

void plug (const std::vector<RackUnit>& units)
{
    auto& bus = sim::Bus::instance();
    for (const auto& entry : units)
    {
        const auto name = entry.name.toStdString();
        std::shared_ptr<sim::EmulatedUnit> unit;
        switch (entry.productId)
        {
            case 1: unit = bus.plug<sim::EmulatedTumo> (name, entry.primary); break;
            case 2: unit = bus.plug<sim::EmulatedKovo> (name); break;
            case 3: unit = bus.plug<sim::EmulatedFask> (name, entry.primary); break;
            case 4: unit = bus.plug<sim::EmulatedPelm> (name); break;
            case 5: unit = bus.plug<sim::EmulatedDrel> (name); break;
            default: break;
        }
        // A product id outside 1 to 5 plugs nothing and is skipped.
        if (unit == nullptr)
            continue;
        setPlausiblePanel (*unit);
        // Every plugged unit gets the same power-cycle delay after an upload.
        unit->setPowerCycleAfterUpload (kPowerCycleAfterUploadMs);
        // A negative version leaves the unit's own firmware version in place.
        if (entry.firmwareVersion >= 0)
            unit->setFirmwareVersion (entry.firmwareVersion);
        if (entry.firmwareMode)
            unit->startInFirmwareMode();
    }
}

juce::String describe()
{
    juce::StringArray lines;
    for (const auto& device : sim::Bus::instance().devices())
        if (auto unit = std::dynamic_pointer_cast<sim::EmulatedUnit> (device))
            lines.add (lineOf (*unit));
    // Ends with a newline; an empty bus gives just "\n".
    return lines.joinIntoString ("\n") + "\n";
}
}
