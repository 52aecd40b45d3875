/*
 * Loads the settings once, when the object is built, into an in-memory string map. It keeps only
 * "Path" and "PrefScale" entries whose values pass their own form checks, and the getters read
 * that map with a caller-supplied fallback for absent keys. Every setter goes through set, which
 * rewrites the whole file only when a value actually changes. Reading uses XmlReader under a size
 * cap; writing uses juce::XmlElement with the same root and child tags.
 */
#include "SettingsFile.h"

#include "XmlReader.h"

namespace
{
constexpr const char* rootTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

// Any other key, and either known key with a malformed value, is dropped, so the map never holds
// more than these two entries.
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
    // The size test comes before any reading, so an oversized file is rejected without being
    // buffered.
    if (! file.existsAsFile() || file.getSize() > maxBytes || ! in.openedOk())
        return values;
    // Asking for one byte past the limit lets the next test catch a file that grew beyond maxBytes
    // after getSize was taken.
    in.readIntoMemoryBlock (data, maxBytes + 1);
    if (in.getStatus().failed() || data.getSize() > (size_t) maxBytes)
        return values;

    const auto root = XmlReader::parse (static_cast<const char*> (data.getData()), data.getSize());
    if (root == nullptr || ! root->hasTagName (rootTag))
        return values;

    for (const auto* element : root->getChildWithTagNameIterator (valueTag))
    {
        // A value held as XML is no value of either key.
        const auto key = element->getStringAttribute (nameAttribute);
        const auto value = element->getStringAttribute (valueAttribute);
        // A key that repeats keeps its last acceptable value, since set replaces the earlier one.
        if (element->getNumChildElements() == 0 && isOwnForm (key, value))
            values.set (key, value);
    }
    return values;
}

bool SettingsFile::isFolderPath (const juce::String& value)
{
   #if JUCE_WINDOWS
    // Accepts "D:\..." or "D:/..."; the < 128 test limits the drive to an ASCII letter, so
    // "D:/Music" passes while "1:/x" and "D:" fail.
    const auto drive = juce::CharacterFunctions::isLetter (value[0]) && value[0] < 128 && value[1] == ':'
                       && (value[2] == '\\' || value[2] == '/');
    // UNC paths such as "\\server\share" also count as folders.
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
    // A value that is not an absolute folder is ignored, so the file never holds a Path that its
    // own reader would reject.
    if (isFolderPath (folder))
        set (pathKey, folder);
}

void SettingsFile::setPrefScale (bool useV2Fader)
{
    set (prefScaleKey, useV2Fader ? "1" : "0");
}

void SettingsFile::set (const juce::String& key, const juce::String& value)
{
    // An unchanged value writes nothing, so repeated calls with the same setting leave the file
    // untouched.
    if (m_Values.containsKey (key) && m_Values[key] == value)
        return;
    m_Values.set (key, value);
    // The result of save is ignored here; after a failed write the new value lives only in memory.
    save();
}

bool SettingsFile::save() const
{
    juce::XmlElement root (rootTag);
    // The keys and the values are read as parallel arrays by the same index.
    for (int i = 0; i < m_Values.size(); ++i)
    {
        auto* element = root.createNewChildElement (valueTag);
        element->setAttribute (nameAttribute, m_Values.getAllKeys()[i]);
        element->setAttribute (valueAttribute, m_Values.getAllValues()[i]);
    }
    // The writer replaces the file through a temporary one, so a failed write leaves the old file.
    return m_File.getParentDirectory().createDirectory() && root.writeTo (m_File, {});
}
