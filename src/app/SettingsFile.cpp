#include "SettingsFile.h"

#include "XmlReader.h"

#include <string>

namespace
{
constexpr const char* rootTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

/** The framework's writer puts a control character of a value (a folder name may
    hold one) as a character reference that no XML parser may accept. Such a
    reference is read through a stand-in from U+FDD0 on, a block of noncharacters;
    a file that holds one of those itself cannot be read unambiguously. */
constexpr juce::juce_wchar standInBase = 0xFDD0;
constexpr juce::juce_wchar firstAfterStandIns = 0xFDF0;

bool isControlCharacter (juce::juce_wchar c) { return c > 0 && c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

/** The code of the character reference that starts at i ("&#65;" or "&#x41;"), with
    end one past its ';'; -1 when none starts there. */
juce::int64 referenceAt (const std::string& text, size_t i, size_t& end)
{
    if (text.compare (i, 2, "&#") != 0)
        return -1;
    const bool hex = i + 2 < text.size() && text[i + 2] == 'x';
    juce::int64 code = 0;
    size_t k = i + (hex ? 3 : 2);
    for (; k < text.size() && text[k] != ';' && code <= 0x10FFFF; ++k)
    {
        const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (uint8_t) text[k])
                              : (text[k] >= '0' && text[k] <= '9' ? text[k] - '0' : -1);
        if (digit < 0)
            return -1;
        code = code * (hex ? 16 : 10) + digit;
    }
    if (k >= text.size() || text[k] != ';')
        return -1;
    end = k + 1;
    return code;
}

/** The text with control character references replaced by their stand-ins; false
    when the text holds a stand-in already, as a reference or as UTF-8. */
bool withStandIns (std::string& text)
{
    if (text.find ("\xEF\xB7") != std::string::npos)
    {
        for (size_t i = text.find ("\xEF\xB7"); i != std::string::npos; i = text.find ("\xEF\xB7", i + 1))
            if (i + 2 < text.size() && (uint8_t) text[i + 2] >= 0x90 && (uint8_t) text[i + 2] <= 0xAF)
                return false;
    }

    std::string out;
    out.reserve (text.size());
    size_t copied = 0;
    for (size_t i = text.find ("&#"); i != std::string::npos; i = text.find ("&#", i + 1))
    {
        size_t end = 0;
        const auto code = referenceAt (text, i, end);
        if (code >= standInBase && code < firstAfterStandIns)
            return false;
        if (! isControlCharacter ((juce::juce_wchar) code))
            continue;
        out.append (text, copied, i - copied);
        out += "&#" + std::to_string (standInBase + code) + ";";
        copied = end;
    }
    out.append (text, copied, std::string::npos);
    text.swap (out);
    return true;
}

juce::String withoutStandIns (const juce::String& value)
{
    // In UTF-8 every stand-in is EF B7 91 to EF B7 AF.
    std::string text = value.toStdString();
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto third = i + 2 < text.size() ? (uint8_t) text[i + 2] : 0;
        if (text.compare (i, 2, "\xEF\xB7") == 0 && third > 0x90 && third <= 0xAF)
        {
            text[kept++] = (char) (third - 0x90);
            i += 2;
        }
        else
        {
            text[kept++] = text[i];
        }
    }
    text.resize (kept);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

bool isOwnForm (const juce::String& key, const juce::String& value)
{
    if (key == SettingsFile::pathKey)
        return SettingsFile::isFolderPath (value);
    if (key == SettingsFile::prefScaleKey)
        return value == "0" || value == "1";
    return false;
}
}

SettingsFile::SettingsFile (const juce::File& file)
    : m_File (file), m_Values (readValues (file))
{
}

juce::StringPairArray SettingsFile::readValues (const juce::File& file)
{
    juce::StringPairArray values;
    // Read no further than the limit, even from a file that grew since its size was taken.
    juce::MemoryBlock data;
    juce::FileInputStream in (file);
    if (! file.existsAsFile() || file.getSize() > maxBytes || ! in.openedOk())
        return values;
    in.readIntoMemoryBlock (data, maxBytes + 1);
    if (in.getStatus().failed() || data.getSize() > (size_t) maxBytes)
        return values;

    std::string text (static_cast<const char*> (data.getData()), data.getSize());
    if (! withStandIns (text))
        return values;

    const auto root = XmlReader::parse (text.data(), text.size());
    if (root == nullptr || ! root->hasTagName (rootTag))
        return values;

    for (const auto* element : root->getChildWithTagNameIterator (valueTag))
    {
        // A value held as XML is no value of either key.
        const auto key = element->getStringAttribute (nameAttribute);
        const auto value = withoutStandIns (element->getStringAttribute (valueAttribute));
        if (element->getNumChildElements() == 0 && isOwnForm (key, value))
            values.set (key, value);
    }
    return values;
}

bool SettingsFile::isFolderPath (const juce::String& value)
{
   #if JUCE_WINDOWS
    const auto drive = juce::CharacterFunctions::isLetter (value[0]) && value[0] < 128 && value[1] == ':'
                       && (value[2] == '\\' || value[2] == '/');
    return drive || value.startsWith ("\\\\");
   #else
    return value.startsWithChar ('/');
   #endif
}

juce::String SettingsFile::getPath (const juce::String& fallback) const
{
    return m_Values.containsKey (pathKey) ? m_Values[pathKey] : fallback;
}

bool SettingsFile::getPrefScale (bool fallback) const
{
    return m_Values.containsKey (prefScaleKey) ? m_Values[prefScaleKey] == "1" : fallback;
}

void SettingsFile::setPath (const juce::String& folder)
{
    if (isFolderPath (folder))
        set (pathKey, folder);
}

void SettingsFile::setPrefScale (bool useV2Fader)
{
    set (prefScaleKey, useV2Fader ? "1" : "0");
}

void SettingsFile::set (const juce::String& key, const juce::String& value)
{
    if (m_Values.containsKey (key) && m_Values[key] == value)
        return;
    m_Values.set (key, value);
    save();
}

bool SettingsFile::save() const
{
    juce::XmlElement root (rootTag);
    for (int i = 0; i < m_Values.size(); ++i)
    {
        auto* element = root.createNewChildElement (valueTag);
        element->setAttribute (nameAttribute, m_Values.getAllKeys()[i]);
        element->setAttribute (valueAttribute, m_Values.getAllValues()[i]);
    }
    // The writer replaces the file through a temporary one, so a failed write leaves the old file.
    return m_File.getParentDirectory().createDirectory() && root.writeTo (m_File, {});
}
