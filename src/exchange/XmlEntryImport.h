#pragma once
// The base of the two XML entry readers, the own format and the federation
// format: the file's elements, read once by the reader's constructor into a
// tree of just what that reader uses, and the lookup both readers find
// elements with.

#include "exchange/MeldeImporter.h"
#include "exchange/XmlElementTree.h"

class QIODevice;
class XqzReader;

class XmlEntryImport : public MeldeImporter
{
    Q_OBJECT

public:
    ~XmlEntryImport() override;

    // The first element named tag below start (the document by default):
    // the direct children first, then each child's subtree in turn.
    // XmlElementTree::Null when there is none.
    int getNode(const QString &tag, int start = XmlElementTree::Document) const;
    // Elements of the file the reader keeps to read it.
    int keptElements() const { return m_document.keptElements(); }

protected:
    // use: every element, text and attribute the reader looks at; budget:
    // what the writer of the format may write (EntryFileLimits).
    XmlEntryImport(const QString &fileName, const XmlElementTree::Use &use, const XmlElementTree::Budget &budget);

    // Reads the document from input. The file is refused as a whole, with
    // one message, when it is not well-formed, when it has no root element
    // (otherFormat is the reason for a well-formed file of another kind),
    // when it goes beyond a limit of what an entry file holds
    // (XmlElementTree: a text longer than any value, too many attributes,
    // elements or levels), or when the unpacking device of a compressed
    // file (container) failed.
    void readDocument(QIODevice *input, const QString &root, const QString &otherFormat,
                      const XqzReader *container = nullptr);
    bool found(int node) const { return node != XmlElementTree::Null; }

    XmlElementTree m_document;
};
