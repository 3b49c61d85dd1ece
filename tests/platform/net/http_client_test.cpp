/*
 * Runs the HTTP client against loopback servers and checks what a finished request reports: its
 * error flags, response code, text and any file written. The fixture serves one complete answer,
 * one cut short and one slow; the TLS test starts its own server for each certificate. A request
 * comes back from Get or GetToFile still running and is driven to its end by polling IsDone or by
 * Wait, and its results are read after that. The last test covers URL escaping and needs no
 * server.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/storage/data_folder.h"
#include "support/loopback_http_server.h"
#include "support/test_ca.h"

namespace {

using namespace std::chrono_literals;

const std::string kList = "<channel><item><company>Ä</company></item></channel>";

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    s.Get("/list.xml",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(kList, "application/xml"); });
    // Promises a longer body than it sends, then drops the connection.
    s.Get("/cut.xml", [](const httplib::Request&, httplib::Response& res) {
      // The announced length is twice the list. The first call, at offset 0, writes the whole
      // list; the next one has an offset above 0 and returns false, which ends the transfer
      // halfway.
      res.set_content_provider(kList.size() * 2, "application/xml",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;
                                 sink.write(kList.data(), kList.size());
                                 return true;
                               });
    });
    s.Get("/slow.xml", [this](const httplib::Request&, httplib::Response& res) {
      // Three seconds is far beyond the 400 ms total time-out set in the failure test, so no
      // answer has begun when the client gives up.
      server_.SleepUnlessStopping(3s);
      res.set_content(kList, "application/xml");
    });
    server_.Start();
    folder_ = platform::DataFolder::MakeTemporary("http");
  }
  void TearDown() override {
    server_.Stop();
    std::filesystem::remove_all(folder_);
  }

  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  testing_support::LoopbackHttpServer server_;
  std::filesystem::path folder_;
};

// Poll never blocks: a loop over IsDone() is how a frame loop drives the transfer to its end.
TEST_F(HttpClientTest, CompleteAnswerReadByPolling) {
  platform::HttpClient client;
  auto request = client.Get(server_.Url("/list.xml"));
  while (!request->IsDone()) std::this_thread::sleep_for(1ms);
  EXPECT_FALSE(request->isNetworkError());
  EXPECT_FALSE(request->isHttpError());
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), kList);
  EXPECT_TRUE(request->error().empty());
}

TEST_F(HttpClientTest, CompleteDownloadToFile) {
  platform::HttpClient client;
  auto file = folder_ / "list.part";
  auto request = client.GetToFile(server_.Url("/list.xml"), file);
  client.Wait(*request);
  ASSERT_FALSE(request->isNetworkError()) << request->error();
  EXPECT_EQ(ReadFile(file), kList);
  // A download to a file leaves the text empty; the body is found in the file alone.
  EXPECT_TRUE(request->text().empty());
}

// Every failure is flagged with a text and leaves no file behind, not even a partial one.
TEST_F(HttpClientTest, FailuresAreFlaggedAndLeaveNoFile) {
  struct Case {
    std::string path;
    bool network;
    bool http;
    long code;
  };
  // The cut transfer keeps code 200 because its headers arrived before the break. The slow one
  // ends with 0, since no status line came. A 404 is a complete answer, so it counts as an HTTP
  // error and not as a network error.
  const Case cases[] = {
      {"/missing.xml", false, true, 404},
      {"/cut.xml", true, false, 200},
      {"/slow.xml", true, false, 0},
  };
  platform::HttpSettings settings;
  settings.totalTimeout = 400ms;
  platform::HttpClient client(settings);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto file = folder_ / "list.part";
    // An older file already lies at the target. Without it, a client that failed before creating
    // any file would pass the check below without having removed anything.
    std::ofstream(file) << "old";
    auto request = client.GetToFile(server_.Url(c.path), file);
    client.Wait(*request);
    EXPECT_EQ(request->isNetworkError(), c.network);
    EXPECT_EQ(request->isHttpError(), c.http);
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_FALSE(request->error().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
  // The port is read while the server runs; after Stop nothing listens there, so connecting is
  // refused.
  int port = server_.port();
  server_.Stop();
  platform::HttpClient client;
  auto request = client.Get("http://127.0.0.1:" + std::to_string(port) + "/list.xml");
  client.Wait(*request);
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_FALSE(request->error().empty());
}

// A request outliving its client ends as aborted instead of touching a freed transfer.
TEST_F(HttpClientTest, ClientDestroyedMidTransferAbortsRequest) {
  // Declared outside the block so that the shared pointer keeps the request alive after the client
  // is destroyed. The slow path ensures that the transfer is still unfinished at that moment.
  std::shared_ptr<platform::WebRequest> request;
  auto file = folder_ / "list.part";
  {
    platform::HttpClient client;
    request = client.GetToFile(server_.Url("/slow.xml"), file);
  }
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The peer is verified: a trusted chain and a matching host name, or no transfer.
TEST(HttpClientTls, VerifiesChainAndHostName) {
  testing_support::TestCa ca;
  struct Case {
    const char* name;
    std::string altNames;
    bool trustTestCa;
    bool ok;
  };
  // Each failing case breaks one condition only: the second has a trusted chain but a name that
  // does not match the address, the third a matching address but an unknown issuer.
  const Case cases[] = {
      {"trusted and matching", "IP:127.0.0.1", true, true},
      {"another host name", "DNS:relay.example.org", true, false},
      {"untrusted chain", "IP:127.0.0.1", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cert = ca.Issue("web", c.altNames);
    testing_support::LoopbackHttpsServer server(cert.certificate.c_str(), cert.key.c_str());
    server.server().Get("/list.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kList, "application/xml");
    });
    server.Start();
    platform::HttpSettings settings;
    // Otherwise the bundle keeps its default, which does not include the CA made for this test.
    if (c.trustTestCa) settings.caBundle = ca.caCertificate();
    platform::HttpClient client(settings);
    auto request = client.Get(server.Url("/list.xml"));
    client.Wait(*request);
    EXPECT_EQ(!request->isNetworkError(), c.ok) << request->error();
    EXPECT_EQ(request->text(), c.ok ? kList : "");
  }
}

TEST(EscapeUrl, KeepsUnreservedAndEncodesUtf8Bytes) {
  // In UTF-8 ä is the two bytes C3 A4, and each is escaped by itself.
  EXPECT_EQ(platform::EscapeUrl("a b+c/ä~-._"), "a%20b%2Bc%2F%C3%A4~-._");
  // The form variant writes a blank as +, so a literal plus must become %2B to stay distinct.
  EXPECT_EQ(platform::EscapeUrlForm("a b+c"), "a+b%2Bc");
}

}  // namespace
