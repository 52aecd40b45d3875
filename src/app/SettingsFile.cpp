#include "SettingsFile.h"

#include "XmlGate.h"

namespace
{
/** Text beside an element anywhere in the tree. The framework writes a value held as
    XML back into one line, and there an element after text is written as if
    indented: with a null line end, which it hands to strlen. */
bool mixesTextAndElements (const juce::XmlElement& element)
{
    bool text = false, elements = false;
    for (const auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
        {
            text = true;
            continue;
        }
        elements = true;
        if (mixesTextAndElements (*child))
            return true;
    }
    return text && elements;
}
}

bool SettingsFile::isSafeToRead (const juce::File& file)
{
    juce::String text;
    if (! XmlGate::admitsFile (file, maxBytes, text))
        return false;

    // The text passed the gate, so the parser may read it; a file it cannot read
    // gives the defaults and is safe.
    const auto root = juce::parseXML (text);
    if (root == nullptr)
        return true;
    for (const auto* value : root->getChildIterator())
    {
        for (int i = 0; i < value->getNumAttributes(); ++i)
            if (! XmlGate::admits (value->getAttributeValue (i)))
                return false;
        if (const auto* xmlValue = value->getFirstChildElement(); xmlValue != nullptr && mixesTextAndElements (*xmlValue))
            return false;
    }
    return true;
}

void SettingsFile::removeIfUnsafe (const juce::File& file)
{
    if (file.exists() && ! isSafeToRead (file))
        file.deleteFile();
}
