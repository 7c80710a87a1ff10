/*
 * Reads SVG text into the host's document in a fixed order. The text is parsed into an XML tree
 * and walked. Each shape then takes what it needs from the tree in parallel, and the shapes are
 * selected by the options' ids. Once the tree is released, the outlines are read in parallel and
 * the art is made. Anything that touches the tree has to come before the release. Read puts the
 * file's name and text places on any DrawingError, and keeps the text in the contents only when
 * reading succeeds.
 */
#include "minihost/svg/read/svg_reader.h"

#include "minihost/concurrency/parallel_for.h"
#include "minihost/svg/read/art_maker.h"
#include "minihost/svg/read/selection.h"
#include "minihost/svg/read/tree_walk.h"
#include "minihost/svg/read/xml_tree.h"

namespace minihost::svg {

namespace {

DrawingContents ReadContents(io::FileText& text, Document& document, const ReadOptions& options) {
  std::unique_ptr<XmlTree> tree = ParseXmlTree(text);
  WalkedTree walked = WalkTree(tree->xml);
  std::string_view view = text.view();
  // What the shapes need of the tree is taken on every core; then the tree and
  // its copy of the text go, before the paths' data becomes segments.
  const char* treeText = tree->buffer.get();
  concurrency::ParallelFor(walked.shapes.size(),
                           [&](size_t i) { TakeFromTree(walked.shapes[i], view, treeText); });
  // Selection looks at the XML tree, so it must run before the tree is released below.
  Selection selection = SelectShapes(tree->xml, options.selectIds, walked);
  DrawingContents contents;
  contents.entityUses = std::move(tree->entityUses);
  contents.leftAlone = std::move(selection.leftAlone);
  contents.rootTag = walked.rootTag;
  contents.ids = std::move(walked.ids);
  tree->Release();
  // After the release only `view` is handed on, not `treeText`, so outline reading no longer needs
  // the tree or its buffer.
  concurrency::ParallelFor(walked.shapes.size(),
                           [&](size_t i) { ReadOutline(walked.shapes[i], view); });
  if (selection.missingId)
    throw DrawingError::InDrawing("no element has the id '" + *selection.missingId + "'");
  MakeArt(walked, document, contents);
  return contents;
}

std::unique_ptr<SvgDocument> Read(io::FileText text, const std::string& name, Document& document,
                                  const ReadOptions& options) {
  DrawingContents contents;
  try {
    contents = ReadContents(text, document, options);
  } catch (const DrawingError& error) {
    // The error's offsets are turned into places in the original text, so the message can name
    // where in the file the fault lies.
    throw error.Named(name, TextPlaces(text.view()));
  }
  contents.text = std::move(text);
  return std::make_unique<SvgDocument>(name, std::move(contents));
}

}  // namespace

std::unique_ptr<SvgDocument> ReadSvgFile(const std::string& path, Document& document,
                                         const ReadOptions& options) {
  return Read(io::FileText::Read(path), path, document, options);
}

std::unique_ptr<SvgDocument> ReadSvgText(std::string_view text, const std::string& name,
                                         Document& document, const ReadOptions& options) {
  return Read(io::FileText(text), name, document, options);
}

}  // namespace minihost::svg
