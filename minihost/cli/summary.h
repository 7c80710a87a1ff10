// What the tool tells its user when a run is over, worded for where it is
// read: on a terminal, or in the box that Inkscape shows for its extension
// under a header of its own, where each word counts and the menus are
// Inkscape's. Both wordings come from here.
#pragma once

#include <string>
#include <vector>

#include "minihost/core/document/document.h"
#include "minihost/svg/svg_document.h"

namespace minihost::cli {

enum class Audience { CommandLine, Inkscape };

// The message as a sentence: capitalised, with a full stop.
std::string Sentence(std::string text);

// "3 texts ('Title', 'Axis', 'Legend'), 88 images, 2 clones": by kind, each
// named by its label or id where it has one.
std::string CountedByKind(const std::vector<svg::LeftAloneElement>& elements);

// What a turn leaves to say beyond its count: shapes left as they were,
// masks and filters that do not follow, what was selected but does not
// turn. One note each, as the audience reads it.
std::vector<std::string> TurnNotes(const svg::SvgDocument& drawing, Audience audience);

// Why the plug-in found nothing to turn in what is selected, and what to do
// about it; `idsGiven`: the run was given ids to select.
std::string NothingToTurn(const Document& document, const svg::SvgDocument& drawing, bool idsGiven,
                          Audience audience);

}  // namespace minihost::cli
