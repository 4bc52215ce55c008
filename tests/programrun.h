#pragma once
// Running a program of the tree as a user runs it, and the files it reads and writes.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>

struct TRun {
  int Exit = -1; // -1: it did not end by itself within the minute
  QByteArray Out;
  QByteArray Err;
};

inline TRun RunProgram(const QString& Program, const QStringList& Args)
{
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(Program, Args);
  TRun r;
  if (!p.waitForFinished(60000)) return r;
  r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Out = p.readAllStandardOutput();
  r.Err = p.readAllStandardError();
  return r;
}

inline QByteArray ReadAll(const QString& Name)
{
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& Name, const QByteArray& Data)
{
  QFile f(Name);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Data) == Data.size();
}
