#include "SettingsFile.h"

#include "XmlGate.h"

bool SettingsFile::isSafeToRead (const juce::File& file)
{
    if (! XmlGate::admitsFile (file, maxBytes))
        return false;

    // The file passed the gate, so the parser may read it; a file it cannot read
    // gives the defaults and is safe.
    const auto root = juce::parseXML (file);
    if (root == nullptr)
        return true;
    for (const auto* value : root->getChildIterator())
        for (int i = 0; i < value->getNumAttributes(); ++i)
            if (! XmlGate::admits (value->getAttributeValue (i)))
                return false;
    return true;
}

void SettingsFile::removeIfUnsafe (const juce::File& file)
{
    if (file.exists() && ! isSafeToRead (file))
        file.deleteFile();
}
