// SPDX-License-Identifier: MIT
// Build tool: writes a picture's pixels as a C++ header, 24-bit RGB row by row, so that the
// program can show the picture without decoding it (and without Qt looking through its image
// plugins for a decoder at start).
//   rgbheader INPUT.png OUTPUT.h NAME
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: rgbheader INPUT OUTPUT NAME\n");
        return 2;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) {
        std::fprintf(stderr, "rgbheader: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray name(argv[3]);
    QByteArray text = "// Generated from " + QByteArray(argv[1]).split('/').last() +
                      " by rgbheader; do not edit.\n#pragma once\n\n";
    text += "constexpr int " + name + "Width = " + QByteArray::number(image.width()) + ";\n";
    text += "constexpr int " + name + "Height = " + QByteArray::number(image.height()) + ";\n";
    text += "// RGB, " + QByteArray::number(image.width() * 3) + " bytes a row\n";
    text += "alignas(4) constexpr unsigned char " + name + "Rgb[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < image.width() * 3; ++x) {
            if (x % 16 == 0)
                text += "\n   ";
            text += ' ' + QByteArray::number(row[x]) + ',';
        }
    }
    text += "\n};\n";
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size()) {
        std::fprintf(stderr, "rgbheader: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
