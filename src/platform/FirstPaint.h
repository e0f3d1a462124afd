#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs `action` once `widget` has been painted for the first time, from the event loop after
// that paint, so that work which would hold the first frame up comes after it. The action is
// dropped when `context` goes first.
void AfterFirstPaint(QWidget* widget, QObject* context, std::function<void()> action);
