// The settings file as the program opens it at start-up: the check that keeps an
// unsafe file from the framework, then what the framework's properties file does
// with a file it is given: its reload (its binary form first, then the XML: the root
// tag, then the whole file) and, at every save, each value parsed once more in case
// it holds XML.

#include "FuzzInput.h"
#include "SettingsFile.h"

namespace
{
void readBinaryValues (juce::InputStream& in)
{
    for (int n = in.readInt(); --n >= 0 && ! in.isExhausted();)
    {
        in.readString();
        in.readString();
    }
}

void readAsBinary (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return;
    const auto magic = in.readInt();
    if (magic == (int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P'))
    {
        readBinaryValues (in);
    }
    else if (magic == (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'))
    {
        juce::GZIPDecompressorInputStream gzip (new juce::SubregionStream (&in, 4, -1, false), true);
        readBinaryValues (gzip);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = FuzzInput::asFile (data, size, "Quenlow.settings");
    SettingsFile::removeIfUnsafe (file);
    if (! file.existsAsFile())
        return 0;

    readAsBinary (file);

    const auto root = juce::parseXMLIfTagMatches (file, "PROPERTIES");
    if (root == nullptr)
        return 0;
    for (const auto* value : root->getChildWithTagNameIterator ("VALUE"))
    {
        const auto text = value->getFirstChildElement() != nullptr
                            ? value->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                            : value->getStringAttribute ("val");
        juce::parseXML (text);
    }
    return 0;
}
