#pragma once
// The documents pane's row cells for the gallery: a document row, the same
// row lit with its delete button, a media row with its loop indicator on,
// an upload row in its animation, the page list with a lit row and the
// pen options in both modes.

class QWidget;

// A window holding them, shown; the caller owns it.
QWidget* makeDocumentRowsWindow();
