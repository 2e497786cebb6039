#pragma once
// The viewer as assistive technology sees it: a document with a text
// interface (the page's characters, one per document index, the selection
// and the caret) and one child per link and form control, in document order.
// A link child is named by its text, gives its address as value and follows
// it on the press action.

// Registers the viewer's accessibility factory (once; every viewer calls it).
void InstallHtmlAccessibility();
