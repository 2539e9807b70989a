#include "mqtt/mqtt_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "settings/settings.h"
#include "support/temp_folder.h"

namespace pagelark {
namespace {

TEST(ParseBrokerTest, SchemesHostsPortsAndRefusals) {
    const struct {
        const char* text;
        std::optional<BrokerAddress> address;
    } cases[] = {
        {"mqtt://broker", BrokerAddress{false, "broker", 1883}},
        {"mqtts://broker.example.org/", BrokerAddress{true, "broker.example.org", 8883}},
        {"mqtt://10.0.0.2:1884", BrokerAddress{false, "10.0.0.2", 1884}},
        {"mqtts://[fd00::2]:65535", BrokerAddress{true, "fd00::2", 65535}},
        {"http://broker", {}},
        {"mqtt://", {}},
        {"mqtt://broker:0", {}},
        {"mqtt://broker:65536", {}},
        {"mqtt://user:secret@broker", {}},
        {"mqtt://broker/topic", {}},
        {"mqtt://[fd00::2]x", {}},
    };
    for (const auto& c : cases) {
        const BrokerParse parse = ParseBroker(c.text);
        EXPECT_EQ(parse.address, c.address) << c.text;
        EXPECT_EQ(parse.error.empty(), c.address.has_value()) << c.text << ": " << parse.error;
    }
}

TEST(ReadMqttConfigTest, CredentialsOnlyFromAPrivateFileAndTheCaOnlyForTls) {
    const testing::TempFolder folder;
    const auto file = [&](const char* name, const char* text, mode_t mode) {
        const std::string path = folder.Write(name, text);
        ::chmod(path.c_str(), mode);
        return path;
    };
    const std::string login = file("login", "kiosk\r\npass word\r\n", 0600);
    const std::string userOnly = file("user", "kiosk", 0400);
    const std::string shared = file("shared", "kiosk\npw\n", 0640);
    const std::string blank = file("blank", "\npw\n", 0600);
    const std::string ca = file("ca.crt", "-----BEGIN CERTIFICATE-----\n", 0644);
    const struct {
        std::string broker, caFile, credentials;
        bool on;
        std::string user, password, error;  // error: a part of it
    } cases[] = {
        {"", "", login, false, "", "", ""},  // off, and nothing to say
        {"mqtts://b", ca, login, true, "kiosk", "pass word", ""},
        {"mqtts://b", "", userOnly, true, "kiosk", "", ""},
        {"mqtt://b", "", "", true, "", "", ""},
        {"mqtt://b", ca, "", false, "", "", "without TLS"},
        {"mqtts://b", folder.File("none.crt"), "", false, "", "", "none.crt"},
        {"mqtt://b", "", shared, false, "", "", "chmod 600"},
        {"mqtt://b", "", blank, false, "", "", "no user name"},
        {"mqtt://b", "", folder.path(), false, "", "", "directory"},
    };
    for (const auto& c : cases) {
        MachineSettings machine;
        machine.MqttBroker = c.broker;
        machine.MqttCaFile = c.caFile;
        machine.MqttCredentials = c.credentials;
        const MqttConfigRead read = ReadMqttConfig(machine);
        const std::string where = c.broker + " " + c.caFile + " " + c.credentials;
        ASSERT_EQ(read.config.has_value(), c.on) << where << ": " << read.error;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << where << ": " << read.error;
        EXPECT_EQ(read.error.empty(), c.error.empty()) << where << ": " << read.error;
        if (!c.on) continue;
        EXPECT_EQ(read.config->user, c.user) << where;
        EXPECT_EQ(read.config->password, c.password) << where;
    }
}

}  // namespace
}  // namespace pagelark
