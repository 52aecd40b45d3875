#include "XmlReader.h"

#include "ControlReferences.h"

#include <expat.h>

#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
/** The tree under construction: one open element a level, with the children it
    has so far (the framework's list walks to its end on each append, so they are
    linked in once, when the element ends). */
class TreeBuilder
{
public:
    TreeBuilder (XML_Parser parser, const ControlReferences* standIns) : m_parser (parser), m_standIns (standIns)
    {
        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, &TreeBuilder::onStart, &TreeBuilder::onEnd);
        XML_SetCharacterDataHandler (parser, &TreeBuilder::onText);
        XML_SetCdataSectionHandler (parser, &TreeBuilder::onCdataStart, &TreeBuilder::onCdataEnd);
        XML_SetStartDoctypeDeclHandler (parser, &TreeBuilder::onDoctype);
        XML_SetEntityDeclHandler (parser, &TreeBuilder::onEntityDecl);
    }

    std::unique_ptr<juce::XmlElement> takeRoot() { return m_refused ? nullptr : std::move (m_root); }

private:
    struct Open
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    static TreeBuilder& of (void* data) { return *static_cast<TreeBuilder*> (data); }

    static void XMLCALL onStart (void* data, const XML_Char* name, const XML_Char** attributes)
    {
        of (data).start (name, attributes);
    }
    static void XMLCALL onEnd (void* data, const XML_Char*)              { of (data).end(); }
    static void XMLCALL onText (void* data, const XML_Char* s, int length) { of (data).m_text.append (s, (size_t) length); }
    static void XMLCALL onCdataStart (void* data)                         { of (data).flushText(); }
    static void XMLCALL onCdataEnd (void* data)                           { of (data).endCdata(); }

    static void XMLCALL onDoctype (void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        of (data).refuse();
    }
    static void XMLCALL onEntityDecl (void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                      const XML_Char*, const XML_Char*, const XML_Char*)
    {
        of (data).refuse();
    }

    void refuse()
    {
        m_refused = true;
        XML_StopParser (m_parser, XML_FALSE);
    }

    bool admitsName (const XML_Char* name)
    {
        if (m_names.size() < (size_t) XmlReader::maxNames)
            m_names.insert (name);
        return m_names.size() < (size_t) XmlReader::maxNames || m_names.count (name) != 0;
    }

    void start (const XML_Char* name, const XML_Char** attributes)
    {
        flushText();
        int count = 0;
        while (attributes[2 * count] != nullptr)
            ++count;

        if ((int) m_open.size() >= XmlReader::maxDepth || count > XmlReader::maxAttributes || ! admitsName (name))
            return refuse();

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
        for (int i = 0; i < count; ++i)
        {
            if (! admitsName (attributes[2 * i]))
                return refuse();
            element->setAttribute (juce::Identifier (juce::String::fromUTF8 (attributes[2 * i])),
                                   textOf (attributes[2 * i + 1], std::strlen (attributes[2 * i + 1])));
        }
        m_open.push_back ({ std::move (element), {} });
    }

    void end()
    {
        // Expat still reports the end of an empty element whose start was refused.
        if (m_refused)
            return;
        flushText();
        auto closed = std::move (m_open.back());
        m_open.pop_back();

        // Prepending is the framework's only append that does not walk the list.
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());

        if (m_open.empty())
            m_root = std::move (closed.element);
        else
            m_open.back().children.push_back (std::move (closed.element));
    }

    /** A text run ends at the next tag or CDATA section; white space alone is no text. */
    void flushText()
    {
        if (m_text.empty())
            return;
        const auto text = takeText();
        if (! m_open.empty() && text.containsNonWhitespaceChars())
            m_open.back().children.emplace_back (juce::XmlElement::createTextElement (text));
    }

    /** A CDATA section is a text element of its own, even when empty or blank. */
    void endCdata()
    {
        const auto text = takeText();
        if (! m_open.empty())
            m_open.back().children.emplace_back (juce::XmlElement::createTextElement (text));
    }

    /** Parsed text as the tree holds it; copied first only when read through stand-ins. */
    juce::String textOf (const char* utf8, size_t size) const
    {
        if (m_standIns == nullptr)
            return juce::String::fromUTF8 (utf8, (int) size);
        std::string restored (utf8, size);
        m_standIns->restore (restored);
        return juce::String::fromUTF8 (restored.data(), (int) restored.size());
    }

    juce::String takeText()
    {
        const auto text = textOf (m_text.data(), m_text.size());
        m_text.clear();
        return text;
    }

    XML_Parser m_parser;
    const ControlReferences* m_standIns;
    std::vector<Open> m_open;
    std::unique_ptr<juce::XmlElement> m_root;
    std::string m_text;
    std::unordered_set<std::string> m_names;
    bool m_refused = false;
};

struct ParserDeleter
{
    void operator() (XML_Parser parser) const { XML_ParserFree (parser); }
};

bool isXmlSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/** Where the document proper starts: past leading blanks and the XML declaration.
    The caller has read the declaration for the encoding already; stores written
    with blanks before it, or with an encoding name no parser knows, have always
    loaded, so it is passed over here as well instead of being judged again. */
size_t startOfDocument (const char* text, size_t size)
{
    size_t i = 0;
    while (i < size && isXmlSpace (text[i]))
        ++i;
    if (size - i < 6 || std::memcmp (text + i, "<?xml", 5) != 0 || ! (isXmlSpace (text[i + 5]) || text[i + 5] == '?'))
        return 0;
    const char* end = static_cast<const char*> (std::memchr (text + i, '>', size - i));
    while (end != nullptr && end[-1] != '?')
    {
        const auto from = (size_t) (end - text) + 1;
        end = static_cast<const char*> (std::memchr (text + from, '>', size - from));
    }
    return end != nullptr ? (size_t) (end - text) + 1 : 0;
}
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const char* utf8, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return nullptr;

    const char* text = utf8 != nullptr ? utf8 : "";
    const auto start = startOfDocument (text, size);
    bool badReference = false;
    auto root = parseDocument (text + start, size - start, nullptr, badReference);

    // The framework's writer put characters XML cannot hold as references no parser takes.
    if (root == nullptr && badReference)
    {
        std::string withStandIns (text + start, size - start);
        ControlReferences standIns;
        if (standIns.toStandIns (withStandIns))
            root = parseDocument (withStandIns.data(), withStandIns.size(), &standIns, badReference);
    }
    return root;
}

std::unique_ptr<juce::XmlElement> XmlReader::parseDocument (const char* text, size_t size,
                                                           const ControlReferences* standIns, bool& badReference)
{
    // The encoding given here overrides whatever the text's declaration says.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
        return nullptr;

    TreeBuilder builder (parser.get(), standIns);
    if (XML_Parse (parser.get(), text, (int) size, XML_TRUE) != XML_STATUS_OK)
    {
        badReference = XML_GetErrorCode (parser.get()) == XML_ERROR_BAD_CHAR_REF;
        return nullptr;
    }
    return builder.takeRoot();
}

std::unique_ptr<juce::XmlElement> XmlReader::parse (const juce::String& text)
{
    return parse (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
