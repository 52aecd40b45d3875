#pragma once

#include <juce_core/juce_core.h>

/** The program's settings file: the folder stores were last loaded from or saved
    to ("Path") and the Fask page's V2-fader choice ("PrefScale").

    The file is read here with expat, never by the framework: what it holds is
    outside text, since anyone may have written it. Only the two keys the program
    writes are kept, each only with a value of its own form; a file that cannot be
    read (too large, not well-formed, a binary form) gives the defaults. Writing
    uses the framework's XML writer in the form its properties file always had:

        <PROPERTIES>
          <VALUE name="Path" val="/home/me/Sessions"/>
          <VALUE name="PrefScale" val="1"/>
        </PROPERTIES>
*/
class SettingsFile
{
public:
    /** Larger than any settings file the program writes by far. */
    static constexpr juce::int64 maxBytes = 1024 * 1024;

    static constexpr const char* pathKey = "Path";
    static constexpr const char* prefScaleKey = "PrefScale";

    /** Reads the file's values; a missing or unreadable file gives none. */
    explicit SettingsFile (const juce::File& file);

    juce::String getPath (const juce::String& fallback) const;
    bool getPrefScale (bool fallback) const;

    /** Each setter writes the file at once when the value changed. */
    void setPath (const juce::String& folder);
    void setPrefScale (bool useV2Fader);

    /** The values of the keys the program writes that the file holds in their form. */
    static juce::StringPairArray readValues (const juce::File& file);

    /** An absolute folder path of this platform: what a file dialog gives. */
    static bool isFolderPath (const juce::String& value);

private:
    void set (const juce::String& key, const juce::String& value);
    bool save() const;

    juce::File m_File;
    juce::StringPairArray m_Values;
};
