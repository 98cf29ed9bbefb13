/*
 * Carries D-Bus calls to the TOV_OCL server held by a TAutomationObject and converts between Qt
 * and standard types on the way. Slots ask Refuse_Call first; when it returns true the error reply
 * has already been sent, so the value the slot then returns never reaches the client. Property
 * accessors go straight to the server. Start_Automation_Server ties the parts together and undoes
 * its own steps when one fails.
 */
#include "shell/automation_adaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

#include "core/zardoz.h"

namespace {

// Rows keep the length they were sent with; the server checks their width against the announced
// count.
std::vector<std::vector<double>> rows_of(const TAutomationRows& points) {
  std::vector<std::vector<double>> rows;
  rows.reserve(static_cast<std::size_t>(points.size()));
  for (const auto& point : points) rows.emplace_back(point.begin(), point.end());
  return rows;
}

}  // namespace

// Has to run before a point or field array crosses the bus, because QtDBus can only marshal list
// types it has been told about.
void Register_Automation_Types() {
  qDBusRegisterMetaType<TAutomationRows>();
  qDBusRegisterMetaType<TAutomationPairs>();
}

TAutomationObject::TAutomationObject(QObject* parent) : QObject(parent) {}

bool TAutomationObject::Refuse_Call() {
  // Calls made inside the program are never refused. This test also comes first because message()
  // and connection() mean something only during a bus call.
  if (!calledFromDBus()) return false;
  const QDBusConnectionInterface* bus = connection().interface();
  // The bus itself is asked which user owns the sender's connection. A connection without a bus
  // interface yields a failed reply, so it ends in the same refusal as an unknown sender.
  const QDBusReply<uint> sender_user =
      bus ? bus->serviceUid(message().service()) : QDBusReply<uint>(QDBusError(QDBusError::Failed, QString()));
  // Validity is tested before the value: a failed reply may read as 0, which would match when the
  // program runs as root.
  if (!sender_user.isValid() || sender_user.value() != static_cast<uint>(::getuid())) {
    sendErrorReply(QDBusError::AccessDenied,
                   QStringLiteral("Only programs of the user who runs Orvane16 may call its automation object."));
    return true;
  }
  // Checked last, so another user's program gets AccessDenied and does not learn that a script is
  // running.
  return Refuse_While_Busy();
}

bool TAutomationObject::Refuse_While_Busy() {
  // A script run keeps the event loop turning, so calls can arrive in the
  // middle of it; they would change the project under the script's feet.
  if (!TOV_OCL::Script_Running() || !calledFromDBus()) return false;
  sendErrorReply(QDBusError::Failed, QStringLiteral("A command script is running; try again when it has finished."));
  return true;
}

TOV_OCL_Adaptor::TOV_OCL_Adaptor(TAutomationObject* object) : QDBusAbstractAdaptor(object), fObject(object) {
  // Script_Message is not relayed or emitted, as an emitted adaptor signal would go to every
  // listener; send_script_message addresses it to one client.
  setAutoRelaySignals(false);
}

// The properties are answered at any time, a script run included: the bus
// reads and writes them without a call context of their own, so while
// Run_Ocl runs the object's context is still that call's, and a refusal sent
// through it would answer the script's caller instead of the reader. They
// only read or set the window and the project's version.

int TOV_OCL_Adaptor::WindowState() {
  return fObject->Server().WindowState();
}

void TOV_OCL_Adaptor::SetWindowState(int state) {
  fObject->Server().SetWindowState(state);
}

qulonglong TOV_OCL_Adaptor::WHandle() {
  return fObject->Server().WHandle();
}

int TOV_OCL_Adaptor::Version() {
  return fObject->Server().Version();
}

namespace {

// The caller of the Run_Ocl being served; its script's messages go to it.
struct TScriptCaller {
  QDBusConnection bus;
  QString client;
};
// Points into the stack frame of the Run_Ocl being served and is null otherwise. One pointer is
// enough, because Refuse_While_Busy turns away a second bus call while a script runs.
TScriptCaller* script_caller = nullptr;

void send_script_message(const std::string& place, const std::string& kind, const std::string& text) {
  if (!script_caller || script_caller->client.isEmpty()) return;
  // Path, interface and signal name must stay equal to what the adaptor publishes, or clients'
  // subscriptions will not match.
  QDBusMessage signal = QDBusMessage::createTargetedSignal(script_caller->client, QStringLiteral("/OV_OCL"),
                                                           QStringLiteral("Orvane16.IOV_OCL"),
                                                           QStringLiteral("Script_Message"));
  signal << QString::fromStdString(place) << QString::fromStdString(kind) << QString::fromStdString(text);
  script_caller->bus.send(signal);
}

}  // namespace

bool TOV_OCL_Adaptor::Run_Ocl(const QString& OCL_Name, bool Prompt) {
  if (fObject->Refuse_Call()) return false;
  // An in-process caller has no bus address, so its script runs without a listener.
  if (!fObject->Called_From_Bus()) return fObject->Server().Run_Ocl(OCL_Name.toStdString(), Prompt);
  // Bus and sender are copied before the script starts, since method calls arriving during it
  // bring their own context.
  TScriptCaller caller{fObject->Caller_Bus(), fObject->Caller()};
  script_caller = &caller;
  Set_Zardoz_Echo_Listener(&send_script_message);
  // Runs after the result is computed, and also when an exception leaves the function. As stop is
  // declared after caller, the listener and pointer are gone before caller is destroyed.
  struct TStopListening {
    ~TStopListening() {
      Set_Zardoz_Echo_Listener(nullptr);
      script_caller = nullptr;
    }
  } stop;
  return fObject->Server().Run_Ocl(OCL_Name.toStdString(), Prompt);
}

void TOV_OCL_Adaptor::CloseSC2D() {
  if (fObject->Refuse_Call()) return;
  fObject->Server().CloseSC2D();
}

int TOV_OCL_Adaptor::GetFieldList(QList<QStringList>& Fields) {
  // Emptied before the check, so a refused call leaves no old entries behind.
  Fields.clear();
  if (fObject->Refuse_Call()) return 0;
  std::vector<std::pair<std::string, std::string>> fields;
  const int count = fObject->Server().GetFieldList(fields);
  for (const auto& [name, description] : fields)
    Fields.append(QStringList{QString::fromStdString(name), QString::fromStdString(description)});
  return count;
}

bool TOV_OCL_Adaptor::SetProjFolder(const QString& Folder) {
  if (fObject->Refuse_Call()) return false;
  return fObject->Server().SetProjFolder(Folder.toStdString());
}

int TOV_OCL_Adaptor::GetProjectInfo(QVariantList& Project) {
  Project.clear();
  if (fObject->Refuse_Call()) return 0;
  TOV_OCL::TProjectInfo info;
  // The count includes Kind: an embedded database gives 1 + 3 texts = 4, a server database 1 + 4 =
  // 5, matching the length of the list. After a failure it is 0 and the list stays empty.
  const int count = fObject->Server().GetProjectInfo(info);
  if (count == 0) return 0;
  Project.append(info.Kind);
  for (const auto& text : info.Texts) Project.append(QString::fromStdString(text));
  return count;
}

void TOV_OCL_Adaptor::AddProfilePoints(double x1, double y1, double x2, double y2) {
  if (fObject->Refuse_Call()) return;
  // The coordinates are single-precision values, as the clients have always
  // passed them; the bus only carries doubles.
  fObject->Server().AddProfilePoints(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                     static_cast<float>(y2));
}

// With 5 rows and a Count of 3 the last two rows are ignored; a Count of 7 is logged as a failure,
// yet the client still gets a normal reply.
void TOV_OCL_Adaptor::AddSectionPoints(const QList<QList<double>>& points, int Count) {
  if (fObject->Refuse_Call()) return;
  fObject->Server().AddSectionPoints(rows_of(points), Count);
}

// Unlike sections, a negative Count clears the stored fence, while 0 changes nothing.
void TOV_OCL_Adaptor::AddFencePoints(const QList<QList<double>>& points, int Count) {
  if (fObject->Refuse_Call()) return;
  fObject->Server().AddFencePoints(rows_of(points), Count);
}

int TOV_OCL_Adaptor::GetStratItems(QStringList& StratItems) {
  StratItems.clear();
  if (fObject->Refuse_Call()) return 0;
  std::vector<std::string> items;
  const int count = fObject->Server().GetStratItems(items);
  for (const auto& item : items) StratItems.append(QString::fromStdString(item));
  return count;
}

bool Start_Automation_Server(QDBusConnection connection, std::unique_ptr<TAutomationObject>& object,
                             QString& error) {
  if (!connection.isConnected()) {
    error = connection.lastError().message();
    if (error.isEmpty()) error = QStringLiteral("No session bus is available.");
    return false;
  }
  Register_Automation_Types();
  object = std::make_unique<TAutomationObject>();
  // The adaptor is a child of the object, so resetting the object deletes it too.
  new TOV_OCL_Adaptor(object.get());
  if (!connection.registerObject(QString::fromLatin1(Automation_Object_Path), object.get())) {
    error = QStringLiteral("The object %1 is already registered on the bus.")
                .arg(QString::fromLatin1(Automation_Object_Path));
    object.reset();
    return false;
  }
  // The name is claimed last, so a client that sees it appear finds the object already in place.
  if (!connection.registerService(QString::fromLatin1(Automation_Service_Name))) {
    error = connection.lastError().message();
    connection.unregisterObject(QString::fromLatin1(Automation_Object_Path));
    object.reset();
    return false;
  }
  return true;
}
