/*
 * Lays out three sliders, two switches and a reset button in a grid and turns their use into
 * adjustmentsEdited signals. A change of a slider or switch reads all five controls through
 * edited(), so a listener gets a complete set of values and not a difference. Reset only emits
 * neutral adjustments and moves no control itself; the controls change when showAdjustments() is
 * called, which blocks their signals meanwhile.
 */
#include "viewer/ImageFixStrip.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

ImageFixStrip::ImageFixStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imageFixes"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 0, 11, 7);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    m_brightness = addSlider(QStringLiteral("Jasność"), "brightness");
    m_contrast = addSlider(QStringLiteral("Kontrast"), "contrast");
    m_gamma = addSlider(QStringLiteral("Gamma"), "gamma");

    auto *switches = new QHBoxLayout;
    switches->setSpacing(4);
    m_negative = addButton(QStringLiteral("Negatyw"), "negativeButton", true);
    m_greyscale = addButton(QStringLiteral("Szarość"), "greyscaleButton", true);
    QToolButton *reset = addButton(QStringLiteral("Przywróć obraz"), "resetImageButton", false);
    switches->addWidget(m_negative);
    switches->addWidget(m_greyscale);
    grid->addLayout(switches, grid->rowCount(), 0, 1, 2);
    grid->addWidget(reset, grid->rowCount(), 0, 1, 2);

    connect(reset, &QToolButton::clicked, this,
            [this] { emit adjustmentsEdited(ImageAdjustments()); });
}

QSlider *ImageFixStrip::addSlider(const QString &label, const char *name)
{
    // The cast relies on the constructor installing the grid before its first call here.
    auto *grid = static_cast<QGridLayout *>(layout());
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label, this), row, 0);
    auto *slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(-ImageAdjustments::kLimit, ImageAdjustments::kLimit);
    slider->setSingleStep(10);
    slider->setPageStep(10);
    slider->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(slider, row, 1);
    // edited() reads all five controls, so no value may change until the constructor has made them
    // all. Setting the range beforehand is harmless, as the initial 0 lies within it.
    connect(slider, &QSlider::valueChanged, this, [this] { emit adjustmentsEdited(edited()); });
    connect(slider, &QSlider::sliderPressed, this, &ImageFixStrip::pressed);
    return slider;
}

QToolButton *ImageFixStrip::addButton(const QString &text, const char *name, bool checkable)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reset is not checkable and never toggles; the constructor connects its click instead.
    if (checkable)
        connect(button, &QToolButton::toggled, this, [this] { emit adjustmentsEdited(edited()); });
    connect(button, &QToolButton::pressed, this, &ImageFixStrip::pressed);
    return button;
}

ImageAdjustments ImageFixStrip::edited() const
{
    ImageAdjustments adjustments;
    adjustments.brightness = m_brightness->value();
    adjustments.contrast = m_contrast->value();
    adjustments.gamma = m_gamma->value();
    adjustments.negative = m_negative->isChecked();
    adjustments.greyscale = m_greyscale->isChecked();
    return adjustments;
}

void ImageFixStrip::showAdjustments(const ImageAdjustments &adjustments)
{
    // Without the blockers each setter would announce a half-updated set: going from brightness 0,
    // contrast 0 to 20 and 30 would first emit 20 and 0. They unblock when the array goes out of
    // scope.
    const QSignalBlocker blockers[] = {QSignalBlocker(m_brightness), QSignalBlocker(m_contrast),
                                       QSignalBlocker(m_gamma), QSignalBlocker(m_negative),
                                       QSignalBlocker(m_greyscale)};
    m_brightness->setValue(adjustments.brightness);
    m_contrast->setValue(adjustments.contrast);
    m_gamma->setValue(adjustments.gamma);
    m_negative->setChecked(adjustments.negative);
    m_greyscale->setChecked(adjustments.greyscale);
}
