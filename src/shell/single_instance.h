#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

// One running copy per program file: the first copy listens on a local
// socket named after the program's path with its separators and blanks
// removed (placed in the user's runtime folder, else in a folder of the
// user's own under the temporary folder);
// a later copy of the same file finds it, hands over what it was asked to
// open and ends. Copies installed in different folders do not meet. A socket left by
// a copy that crashed is taken over.
class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  // The texts handed over by a later copy, as it sent them (empty when it
  // had nothing to hand over); the owner brings its window to the front and
  // opens what they name.
  using THandOver = std::function<void(const QStringList& texts)>;

  explicit TSingleInstance(const QString& program_path, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // The socket name: the path without "/", "\" and blanks.
  static QString Instance_Name(const QString& program_path);
  // The full socket path.
  QString Socket_Path() const;

  // True when another copy owns the program: the texts (none for a start
  // without arguments) have been handed to it and this copy must end. False
  // when this copy is now the owner (or could not listen, and runs on its
  // own).
  bool CheckPreviousInstance(const QStringList& texts);
  bool Is_Owner() const;

  void Set_Hand_Over(THandOver hand_over) { m_hand_over = std::move(hand_over); }

 private:
  void accept_connections();

  QString m_socket_path;
  std::unique_ptr<QLocalServer> m_server;
  THandOver m_hand_over;
};
