#pragma once
// The window as it stands, as text for tests, scripts and the support desk to read instead of
// a picture. One line per visible control, parents before children, each indented two spaces
// per level below the form:
//
//   NAME CLASS LEFT,TOP,WIDTH,HEIGHT [focused] [bg=R,G,B] [fg=R,G,B] ITEM...
//   ITEM: [*]"TEXT" [bg=R,G,B] [fg=R,G,B]
//
// NAME is "-" for a control without a name; the bounds are in the form's client coordinates.
// The items are the texts the control shows: a form's caption, a memo's lines as wrapped, an
// edit's text as painted, a status bar's panels (what an owner-drawn panel draws included), a
// page control's tab captions with * on the active page, a grid's title cells after the word
// "titles" and then each visible row as "row N" (N the row of the set, from 1), "current" after
// the current row's number and * on its current cell; every other control lists the texts it
// paints, in the order painted. Texts are quoted with \" \\ \n and \r escaped.
//
// Colours are taken from what the control paints: a control's bg is the colour it fills itself
// with, its fg its font colour; an item's are the colour it is drawn on and in. Each is named
// only where it differs from what it would inherit: a control's from its parent's, an item's
// from its control's (the form names both of its own). A colour left out is the nearest named
// above it.

#include <string>

namespace scholing {

class Form;

// The text of the window's tree of nodes (WindowTree.h).
std::string DescribeWindow(Form& form);

}  // namespace scholing
