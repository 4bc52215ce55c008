#pragma once
// Where a check box draws its caption. Private to vcl/ and tests.

#include <QCheckBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

// Pixels between the box and the caption in the classic layout, at 96 dots per inch.
constexpr int kClassicCheckBoxGap = 4;

// Where the style puts the caption; when the caption is wider than that room (forms
// store widths made for the classic layout, whose box and gap are narrower than many
// styles' ones), as the classic check box places it: right after the box, a classic
// gap from it, up to the right edge.
inline QRect CheckBoxCaptionRect(const QCheckBox& Box, const QStyleOptionButton& Option)
{
  const QRect styled = Box.style()->subElementRect(QStyle::SE_CheckBoxContents, &Option, &Box);
  if (Option.text.isEmpty() || Box.fontMetrics().horizontalAdvance(Option.text) <= styled.width()) return styled;
  const int box = Box.style()->pixelMetric(QStyle::PM_IndicatorWidth, &Option, &Box);
  const int left = box + kClassicCheckBoxGap;
  return QRect(left, 0, std::max(0, Box.width() - left), Box.height());
}
