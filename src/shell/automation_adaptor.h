#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "shell/automation_server.h"

// The automation object on the session bus: service Orvane16.OV_OCL, object
// /OV_OCL, interface Orvane16.IOV_OCL, one method or property per member.
// Only the user's own session bus carries it, and the methods do not rely on
// the bus alone for that: a session bus set up to listen on a network or to
// admit anonymous peers would otherwise hand the user's projects and scripts
// to anyone who reaches it, so every method call is checked against the user
// the bus names for its sender. (The bus reads and writes the properties
// without a call context, so they cannot be checked that way; they are
// answered also while a script runs.) Point arrays
// travel as aad (rows of coordinates), the field list as aas (name, short
// description) and the project information as av.

using TAutomationRows = QList<QList<double>>;
// Slots spell the types out: the bus looks them up by their registered names.
using TAutomationPairs = QList<QStringList>;

class TAutomationObject : public QObject, protected QDBusContext {
  Q_OBJECT
 public:
  explicit TAutomationObject(QObject* parent = nullptr);
  TOV_OCL& Server() { return fServer; }
  // Answers a call that may not be served with an error; true when the call
  // was refused: one from a peer that is not this user's program (the bus
  // cannot name its user, or names another), or one that arrives while a
  // script runs. The bus hands the context of a method call made through
  // the adaptor to this object; property accessors must not call this.
  bool Refuse_Call();
  // While a call is served: whether it came over the bus, the bus and its
  // sender.
  bool Called_From_Bus() const { return calledFromDBus(); }
  QDBusConnection Caller_Bus() const { return connection(); }
  QString Caller() const { return message().service(); }

 private:
  bool Refuse_While_Busy();

  TOV_OCL fServer;
};

class TOV_OCL_Adaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "Orvane16.IOV_OCL")
  Q_PROPERTY(int WindowState READ WindowState WRITE SetWindowState)
  Q_PROPERTY(qulonglong WHandle READ WHandle)
  Q_PROPERTY(int Version READ Version)
 public:
  explicit TOV_OCL_Adaptor(TAutomationObject* object);

  int WindowState();
  void SetWindowState(int state);
  qulonglong WHandle();
  int Version();

 public Q_SLOTS:
  bool Run_Ocl(const QString& OCL_Name, bool Prompt);
  void CloseSC2D();
  int GetFieldList(QList<QStringList>& Fields);
  bool SetProjFolder(const QString& Folder);
  int GetProjectInfo(QVariantList& Project);
  void AddProfilePoints(double x1, double y1, double x2, double y2);
  void AddSectionPoints(const QList<QList<double>>& points, int Count);
  void AddFencePoints(const QList<QList<double>>& points, int Count);
  int GetStratItems(QStringList& StratItems);

 Q_SIGNALS:
  // Each warning, error, note and answered question of a script that
  // Run_Ocl runs, as it is written, sent to the caller of Run_Ocl alone:
  // the place ("convert_15_to_16.ocl:12"), the kind ("error", "warning",
  // "note", "question") and the message.
  void Script_Message(const QString& place, const QString& kind, const QString& text);

 private:
  TAutomationObject* fObject;
};

// Registers the bus types, the object and the service name on a connection.
// False (with the bus's reason in error) when the name or object is taken.
bool Start_Automation_Server(QDBusConnection connection, std::unique_ptr<TAutomationObject>& object,
                             QString& error);
// Registers the marshalling of the point and field arrays (clients call it too).
void Register_Automation_Types();
