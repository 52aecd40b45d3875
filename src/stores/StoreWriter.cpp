/*
 * Builds the XML store: a "QuenlowData" root receives one "VorlSnapshot" per unit, its child
 * tagged by the unit's class, and writeFile saves the finished tree through a hidden temporary
 * file that replaces the target only after a complete, flushed write. The other helpers shape the
 * target name and window title.
 */
#include "StoreWriter.h"

#include "CDrel.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"

std::unique_ptr<juce::XmlElement> StoreWriter::createRoot()
{
    return std::make_unique<juce::XmlElement> ("QuenlowData");
}

const char* StoreWriter::elementTagOf (const Outboard& unit)
{
    if (dynamic_cast<const CTumo*> (&unit) != nullptr) return "VorlTumo";
    if (dynamic_cast<const CKovo*> (&unit) != nullptr) return "VorlKovo";
    if (dynamic_cast<const CPelm*> (&unit) != nullptr) return "VorlPelm";
    if (dynamic_cast<const CFask*> (&unit) != nullptr) return "VorlFask";
    if (dynamic_cast<const CDrel*> (&unit) != nullptr) return "VorlDrel";
    return nullptr;
}

bool StoreWriter::addSnapshot (juce::XmlElement& root, int tableIndex, const Outboard& unit)
{
    const char* tag = elementTagOf (unit);
    if (tag == nullptr)
        return false;

    auto* snapshot = root.createNewChildElement ("VorlSnapshot");
    snapshot->setAttribute ("VorlSnapshotIndex", tableIndex);

    auto* element = snapshot->createNewChildElement (tag);
    unit.writeXml (*element);

    // The channel container goes after the unit element; release hands the element over to the
    // snapshot, which then owns it.
    if (auto* tumo = dynamic_cast<const CTumo*> (&unit))
        snapshot->addChildElement (tumo->channelsToXml().release());
    else if (auto* fask = dynamic_cast<const CFask*> (&unit))
        snapshot->addChildElement (fask->channelsToXml().release());
    return true;
}

juce::String StoreWriter::toText (const juce::XmlElement& root)
{
    return root.toString();
}

juce::Result StoreWriter::writeFile (const juce::XmlElement& root, const juce::File& target)
{
    const auto failed = [&target]
    {
        return juce::Result::fail ("The recall store could not be written to\n" + target.getFullPathName());
    };

    if (target.isDirectory())
        return failed();

    // The temporary file lies beside the target; on any failed step it is discarded when this
    // returns and the target stays as it was.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    {
        // The stream lives in this inner scope so the file is closed before it is moved over the
        // target.
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
            return failed();

        const auto text = toText (root);
        if (! out.write (text.toRawUTF8(), text.getNumBytesAsUTF8()))
            return failed();

        // Flushing first lets a failed buffered write show in the stream's status.
        out.flush();
        if (out.getStatus().failed())
            return failed();
    }

    if (! temp.overwriteTargetFileWithTemporary())
        return failed();
    return juce::Result::ok();
}

juce::File StoreWriter::withStoreExtension (const juce::File& chosen)
{
    const auto extension = chosen.getFileExtension();
    // A name ending in a bare dot has the extension "." and is treated as having none.
    if (extension.isEmpty() || extension == ".")
        return chosen.withFileExtension (".xml");
    return chosen;
}

juce::String StoreWriter::fileNamePart (const juce::String& fullPath)
{
    // lastIndexOfChar gives -1 when absent, so with no separator the whole text is kept;
    // "C:\a\b.xml" gives "b.xml".
    const int cut = juce::jmax (fullPath.lastIndexOfChar ('/'), fullPath.lastIndexOfChar ('\\'));
    return fullPath.substring (cut + 1);
}

juce::String StoreWriter::windowTitleFor (const juce::String& fullPath)
{
    return "Quenlow - " + fileNamePart (fullPath);
}
