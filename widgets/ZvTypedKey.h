// A form view whose speech names a field ("... 名前", "... 診療日　2024")
// while the keyboard is on the view itself: a key typed then belongs to
// that field, so the first key is not lost.
#pragma once

class QKeyEvent;
class QWidget;

// Passes a printable key (no Ctrl, Alt or Meta) typed on `view` itself to
// `field`, which takes the focus unsaid (the view has just named it); true
// when the key went there. Nothing happens when the view does not have the
// focus or the field cannot take it.
bool ZvPassTypedKey(QWidget& view, QWidget* field, QKeyEvent* event);
