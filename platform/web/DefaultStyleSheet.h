#pragma once

namespace platform::web {

// The styles every page starts from before its own: which elements are blocks, list items, table parts or
// hidden (scripts, styles and the head among them), the margins and sizes of headings and paragraphs, and
// the look of links.
const char* defaultStyleSheet();

}  // namespace platform::web
