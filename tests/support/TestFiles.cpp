#include "support/TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

AnsiString EncodedName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
