#pragma once
// The colours of the field marks on edits and captions.
#include <QColor>

#include "oobeditor/lib/oob_checks.h"

class QWidget;

QColor MarkColour(OobColour c, bool forEdit);
// An edit's text (forEdit) or a caption's colour.
void SetMarkColour(QWidget* w, OobColour c);
// The colour a widget's text shows now.
QColor TextColourOf(const QWidget* w);
