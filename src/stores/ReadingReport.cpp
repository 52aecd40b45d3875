#include "ReadingReport.h"

#include "StoreWriter.h"
#include "TextNumbers.h"

namespace
{
/** A file's text as the warning quotes it: trimmed, and short. */
juce::String quoted (const juce::String& text, int longest = 12)
{
    const auto trimmed = text.trim();
    return trimmed.length() <= longest ? trimmed : trimmed.substring (0, longest) + "...";
}

/** An element's attributes in file order, read in one walk. The framework finds
    attribute i by walking the list from the first, so a loop over indexes grows
    with the square of their number. A name under the framework's "base64:" prefix
    comes out without it, its value as binary data; no unit reads such a name. */
juce::NamedValueSet attributesOf (const juce::XmlElement& element)
{
    juce::NamedValueSet attributes;
    attributes.setFromXmlAttributes (element);
    return attributes;
}

const juce::XmlElement* lastChildTagged (const juce::XmlElement& parent, const juce::String& tag)
{
    const juce::XmlElement* last = nullptr;
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            last = child;
    return last;
}

/** The channel records of a snapshot as the models read them: every container
    starts again at channel 1 and records past the object's channels are ignored. */
std::vector<const juce::XmlElement*> effectiveChannels (const juce::XmlElement& snapshot, const juce::String& containerTag,
                                                        const juce::String& channelTag, size_t count)
{
    std::vector<const juce::XmlElement*> channels (count, nullptr);
    for (const auto* container : snapshot.getChildIterator())
    {
        if (! container->getTagName().equalsIgnoreCase (containerTag))
            continue;
        size_t next = 0;
        for (const auto* element : container->getChildIterator())
        {
            if (next == count)
                break;
            if (element->getTagName().equalsIgnoreCase (channelTag))
                channels[next++] = element;
        }
    }
    return channels;
}
}

ReadingReport::ReadingReport (const Outboard& asRead)
    : m_AsRead (writtenBack (asRead))
{
}

std::unique_ptr<juce::XmlElement> ReadingReport::writtenBack (const Outboard& store)
{
    juce::XmlElement root ("QuenlowData");
    if (! StoreWriter::addSnapshot (root, 0, store))
        return nullptr;
    return std::make_unique<juce::XmlElement> (*root.getChildElement (0));
}

juce::String ReadingReport::unitLabel (const Outboard& store, const juce::XmlElement& unitElement)
{
    const auto model = unitElement.getTagName().fromFirstOccurrenceOf ("Vorl", false, false);
    if (store.m_Name.empty())
        return model;
    const auto name = juce::String::fromUTF8 (store.m_Name.data(), static_cast<int> (store.m_Name.size()));
    return model + " \"" + quoted (name, 16) + "\"";
}

juce::StringArray ReadingReport::changes (const juce::XmlElement& fileSnapshot, const Outboard& asKept) const
{
    juce::StringArray lines;
    const auto kept = writtenBack (asKept);
    if (kept == nullptr || m_AsRead == nullptr)
        return lines;

    const auto* keptUnit = kept->getChildElement (0);
    const auto* readUnit = m_AsRead->getChildElement (0);
    const auto label = unitLabel (asKept, *keptUnit);
    if (const auto* fileUnit = lastChildTagged (fileSnapshot, keptUnit->getTagName()))
        compare (label, *fileUnit, *readUnit, *keptUnit, lines);

    const auto* keptChannels = kept->getChildElement (1);
    const auto* readChannels = m_AsRead->getChildElement (1);
    if (keptChannels == nullptr || readChannels == nullptr || keptChannels->getNumChildElements() == 0)
        return lines;

    const auto count = static_cast<size_t> (keptChannels->getNumChildElements());
    const auto fileChannels = effectiveChannels (fileSnapshot, keptChannels->getTagName(),
                                                 keptChannels->getChildElement (0)->getTagName(), count);
    for (size_t k = 0; k < count; ++k)
    {
        const auto* read = readChannels->getChildElement (static_cast<int> (k));
        if (fileChannels[k] != nullptr && read != nullptr)
            compare (label + " channel " + juce::String (k + 1), *fileChannels[k], *read,
                     *keptChannels->getChildElement (static_cast<int> (k)), lines);
    }
    return lines;
}

juce::StringArray ReadingReport::changes (const Outboard& asKept) const
{
    // The object as first read stands in for the file.
    return m_AsRead != nullptr ? changes (*m_AsRead, asKept) : juce::StringArray();
}

void ReadingReport::compare (const juce::String& label, const juce::XmlElement& file, const juce::XmlElement& read,
                             const juce::XmlElement& kept, juce::StringArray& lines)
{
    // The framework's look-up by name finds the first of equal names; later ones are
    // never read. Only names the unit reads are kept here, so the list stays short.
    juce::StringArray compared;
    for (const auto& attribute : attributesOf (file))
    {
        const auto name = attribute.name.toString();
        // Texts are taken as they stand; an attribute the unit does not read changes nothing.
        if (attribute.value.isBinaryData() || name == "Name" || name == "Model"
            || ! read.hasAttribute (name) || ! kept.hasAttribute (name) || compared.contains (name))
            continue;
        compared.add (name);

        const auto text = attribute.value.toString();
        const auto number = TextNumbers::parseLong (text.toRawUTF8());
        const auto keptText = kept.getStringAttribute (name);
        const bool outsideAByte = number < 0 || number > 255;
        const bool limited = read.getStringAttribute (name) != keptText;
        if (outsideAByte || limited)
            lines.add (label + ": " + name + " " + quoted (text) + " read as " + keptText);
    }
}

juce::String ReadingReport::warningText (const juce::StringArray& lines)
{
    const int listed = lines.size() <= maxLines ? lines.size() : maxLines - 1;
    juce::StringArray shown;
    for (int i = 0; i < listed; ++i)
        shown.add (lines[i]);
    if (listed < lines.size())
        shown.add ("(and " + juce::String (lines.size() - listed) + " more)");
    return juce::String (headingText) + "\n" + shown.joinIntoString ("\n");
}
