#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QString>
#include <QStringList>

#include <vector>

#include "shell/single_instance.h"
#include "support/test_environment.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(single_instance, names_drop_separators_and_blanks) {
  EXPECT_EQ(TSingleInstance::Instance_Name("/opt/Vantorel Apps/bin/orvane16"), "optVantorelAppsbinorvane16");
  EXPECT_EQ(TSingleInstance::Instance_Name("C:\\Program Files\\X\\Orvane16.exe"), "C:ProgramFilesXOrvane16.exe");
}

TEST(single_instance, a_second_copy_hands_over_its_argument_and_a_stale_socket_is_taken_over) {
  ov_test::ScopedEnvironment environment;
  environment.set("XDG_RUNTIME_DIR", environment.temp().string());
  int argc = 1;
  char name[] = "test_shell";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);

  const QString program = "/opt/Vantorel Apps/bin/orvane16";
  TSingleInstance first(program);
  EXPECT_EQ(first.Socket_Path(), QString::fromStdString(environment.temp().string()) + "/optVantorelAppsbinorvane16");
  std::vector<QStringList> received;
  first.Set_Hand_Over([&](const QStringList& texts) { received.push_back(texts); });
  ASSERT_FALSE(first.CheckPreviousInstance({"first.ocl"}));
  ASSERT_TRUE(first.Is_Owner());

  TSingleInstance other_folder("/other/bin/orvane16");
  EXPECT_FALSE(other_folder.CheckPreviousInstance({}));

  // The second copy connects from another thread of control in a real start;
  // here the owner's events are processed while it waits.
  TSingleInstance second(program);
  // A file and a project folder, one of them empty: each arrives as sent.
  const QStringList file_and_folder{QString::fromUtf8("/data/Projekt Süd/map.Ov2D"), QString()};
  EXPECT_TRUE(second.CheckPreviousInstance(file_and_folder));
  EXPECT_FALSE(second.Is_Owner());
  TSingleInstance third(program);
  EXPECT_TRUE(third.CheckPreviousInstance({}));
  TSingleInstance fourth(program);
  const QStringList folder_only{QString(), QString::fromUtf8("/data/Projekt Süd")};
  EXPECT_TRUE(fourth.CheckPreviousInstance(folder_only));
  QElapsedTimer clock;
  clock.start();
  while (received.size() < 3 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(received, (std::vector<QStringList>{file_and_folder, QStringList(), folder_only}));

  // A socket file without a listener (a copy that crashed) does not stop the next start.
  QLocalServer stale;
  const QString stale_path = QString::fromStdString(environment.temp().string()) + "/staleorvane16";
  ASSERT_TRUE(stale.listen(stale_path));
  stale.close();
  ov_test::write_file(stale_path.toStdString(), "");
  TSingleInstance after_crash("/stale/orvane16");
  EXPECT_FALSE(after_crash.CheckPreviousInstance({}));
  EXPECT_TRUE(after_crash.Is_Owner());
}

TEST(single_instance, without_a_runtime_folder_the_socket_lies_in_a_private_folder_of_the_user) {
  ov_test::ScopedEnvironment environment;
  environment.set("XDG_RUNTIME_DIR", "");
  environment.set("TMPDIR", environment.temp().string());
  const QString folder = QString::fromStdString(environment.temp().string()) + "/orvane16-" + QString::number(::getuid());
  TSingleInstance copy("/opt/bin/orvane16");
  EXPECT_EQ(copy.Socket_Path(), folder + "/optbinorvane16");
  struct stat status {};
  ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // A folder of that name that others may enter is not trusted: the copy
  // then runs on its own.
  ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), 0777), 0);
  TSingleInstance exposed("/opt/bin/orvane16");
  EXPECT_TRUE(exposed.Socket_Path().isEmpty());
  EXPECT_FALSE(exposed.CheckPreviousInstance({"run.ocl"}));
  EXPECT_FALSE(exposed.Is_Owner());
}

}  // namespace
