#include "XmlGate.h"

#include "StoreText.h"

#include <cstring>
#include <string>

namespace
{
bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isHexDigit (char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/** One past the end of the first `end` at or after from; the text's size when there is none. */
size_t skipPast (const std::string& s, size_t from, const char* end)
{
    const auto at = s.find (end, from);
    return at == std::string::npos ? s.size() : at + std::strlen (end);
}

/** The framework reads a file's first 8192 bytes on their own to find the root tag. */
constexpr size_t frameworkPeekBytes = 8192;
}

bool XmlGate::admits (const juce::String& text)
{
    if (text.contains ("<!DOCTYPE") || text.contains ("<!ENTITY"))
        return false;

    const std::string s = text.toStdString();
    if (s.find ("<?", endOfProlog (s)) != std::string::npos)
        return false;
    return ! hasUnsafeReference (s) && isWithinDepth (s);
}

bool XmlGate::admitsFile (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return false;

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    const auto size = data.getSize();
    for (size_t i = 0; i < size;)
    {
        // A character cut by the framework's first look would be stepped over as well.
        const auto length = bytes[i] == 0 ? 0 : StoreText::utf8SequenceAt (bytes, size, i);
        if (length == 0 || (i < frameworkPeekBytes && i + length > frameworkPeekBytes))
            return false;
        i += length;
    }

    // The first look parses the root's start tag on its own: its text must pass as well.
    const auto textOf = [bytes] (size_t from, size_t to)
    {
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + from), static_cast<int> (to - from));
    };
    const size_t start = StoreText::hasUtf8Bom (bytes, size) ? 3 : 0;
    text = textOf (start, size);
    return admits (text) && (size <= frameworkPeekBytes || admits (textOf (start, frameworkPeekBytes)));
}

size_t XmlGate::endOfProlog (const std::string& s)
{
    // What the parser passes over before the root element: blanks, comments and
    // processing instructions (the XML declaration among them).
    size_t i = 0;
    for (;;)
    {
        while (i < s.size() && isSpace (s[i]))
            ++i;
        if (s.compare (i, 4, "<!--") == 0)
            i = skipPast (s, i + 4, "-->");
        else if (s.compare (i, 2, "<?") == 0)
            i = skipPast (s, i + 2, "?>");
        else
            return i;
    }
}

bool XmlGate::hasUnsafeReference (const std::string& s)
{
    for (size_t i = s.find ('&'); i != std::string::npos; i = s.find ('&', i + 1))
    {
        if (i + 1 < s.size() && s[i + 1] == '<')
            return true;

        if (s.compare (i + 1, 2, "#x") == 0 || s.compare (i + 1, 2, "#X") == 0)
        {
            size_t k = i + 3;
            while (k < s.size() && isHexDigit (s[k]))
                ++k;
            if (k == s.size())
                return true;
        }
    }
    return false;
}

bool XmlGate::isWithinDepth (const std::string& s)
{
    // A rough tag scanner, enough to keep a hostile file from recursing the parser
    // off the stack: comments, CDATA, declarations and quoted values are skipped.
    int depth = 0;
    size_t i = 0;
    while ((i = s.find ('<', i)) != std::string::npos)
    {
        if (s.compare (i, 4, "<!--") == 0)            i = skipPast (s, i + 4, "-->");
        else if (s.compare (i, 9, "<![CDATA[") == 0)  i = skipPast (s, i + 9, "]]>");
        else if (s.compare (i, 2, "<?") == 0)         i = skipPast (s, i + 2, "?>");
        else if (s.compare (i, 2, "<!") == 0)         i = skipPast (s, i + 2, ">");
        else if (s.compare (i, 2, "</") == 0)
        {
            --depth;
            i = skipPast (s, i + 2, ">");
        }
        else
        {
            char quote = 0;
            size_t k = i + 1;
            for (; k < s.size(); ++k)
            {
                const char c = s[k];
                if (quote != 0)                 { if (c == quote) quote = 0; }
                else if (c == '"' || c == '\'') quote = c;
                else if (c == '>')              break;
            }
            if ((k >= s.size() || s[k - 1] != '/') && ++depth > maxDepth)
                return false;
            i = k + 1;
        }
    }
    return true;
}
