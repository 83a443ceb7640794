// Writing the diagram document: its layout (the root and its eight sections, each record's
// element by GetXml) and the file's text, made straight from the model without a DOM, or from a
// DOM (FileBytes, ToText and SaveFile of a document in diagramdocument.h, which share the text
// writer and so give the same bytes for the document of the same model).
#pragma once

#include <string>
#include <string_view>

#include "chartcore/document/diagramdocument.h"
#include "chartcore/document/documenterror.h"
#include "chartcore/document/elementwriter.h"

namespace velmarik::diagramdocument {

// The first line of every file.
inline constexpr std::string_view kDeclarationLine = "<?xml version=\"1.0\" encoding=\"shift-jis\"?>\r\n";

// The root "Velmarik" with the eight sections of the current layout.
void GetXml(docxml::ElementWriter& w, const ConstDiagramParts& parts);

// The file bytes of the diagram, byte for byte those of FileBytes(*Build(parts)), written in one
// pass from the model: the declaration, then the elements indented by two blanks per level, one
// per line, lines ended by CR LF, elements without content as <name />; the text in CP932 with the
// characters CP932 cannot hold as numeric character references. False with `error` set (and
// `bytes` empty) when a text is not valid UTF-8.
bool FileBytes(const ConstDiagramParts& parts, std::string& bytes, std::string& error);

// Writes the file bytes of the diagram to the file, replacing it atomically. False with `error`
// (file and reason) set when anything fails; the old file is then untouched.
bool SaveFile(const std::string& path, const ConstDiagramParts& parts, DocumentError& error);

}  // namespace velmarik::diagramdocument
