#pragma once

#include "viewer/ImageAdjustments.h"

#include <QWidget>

class QSlider;
class QToolButton;

// The strip of image fixes under the zoom buttons: brightness, contrast and gamma sliders,
// negative and greyscale switches and "Przywróć obraz". Like the zoom buttons it takes no
// focus, so the keyboard stays where the indexer types.
class ImageFixStrip : public QWidget {
    Q_OBJECT
public:
    explicit ImageFixStrip(QWidget *parent = nullptr);

    // Shows the adjustments in force without announcing them back.
    void showAdjustments(const ImageAdjustments &adjustments);

signals:
    void adjustmentsEdited(const ImageAdjustments &adjustments);
    void pressed();

private:
    QSlider *addSlider(const QString &label, const char *name);
    QToolButton *addButton(const QString &text, const char *name, bool checkable);
    ImageAdjustments edited() const;

    QSlider *m_brightness = nullptr;
    QSlider *m_contrast = nullptr;
    QSlider *m_gamma = nullptr;
    QToolButton *m_negative = nullptr;
    QToolButton *m_greyscale = nullptr;
};
