/*
 * Checks the encrypted save format from the outside: one cipher writes a file and another reads
 * it, often after a byte was changed, so nothing but the bytes passes between them. The derivation
 * count is the second probe, telling a key that was reused or prepared ahead from one derived on
 * the spot. Byte positions in the tests follow the header layout, so a new layout means new
 * numbers here. Prepared keys live outside the cipher objects, so the order of PrepareKey and the
 * cipher after it matters.
 */
#include "platform/store/save_cipher.h"

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

// Far below kMaxKdfIterations, so files written with it are accepted while a derivation stays
// quick.
constexpr uint32_t kFastIterations = 1000;
const std::string kPassword = "TestPass";

// XOR with a non-zero mask is sure to change the byte, whatever it held. The file comes by value,
// so the caller's good copy stays intact for the next damage.
std::string Changed(std::string file, size_t index, char mask) {
  file.at(index) = static_cast<char>(file.at(index) ^ mask);
  return file;
}

TEST(SaveCipherTest, RoundTripsWithOneDerivationAndFreshNonces) {
  SaveCipher writer;
  std::string plain = R"({"PlayerData":{"coin":12}})";
  std::string first = writer.Encrypt(plain, kPassword, kFastIterations);
  std::string second = writer.Encrypt(plain, kPassword, kFastIterations);
  EXPECT_EQ(first.size(), SaveCipher::kHeaderSize + plain.size() + SaveCipher::kTagSize);
  EXPECT_NE(first, second) << "every write needs its own nonce";
  // 26 is 4 + 1 + 1 + 4 + 16: magic, version, derivation, cost and salt, ending just before the
  // nonce.
  EXPECT_EQ(first.substr(0, 26), second.substr(0, 26)) << "salt and cost belong to the file";
  EXPECT_EQ(first.find("coin"), std::string::npos);

  SaveCipher reader;
  EXPECT_EQ(reader.Decrypt(first, kPassword), plain);
  // The second file carries the same salt and cost, so the key kept from the first read fits it
  // and the count below stays at 1.
  EXPECT_EQ(reader.Decrypt(second, kPassword), plain);
  // Writing after reading keeps the file's key.
  reader.Encrypt(plain, kPassword, kFastIterations);
  EXPECT_EQ(writer.derivationCount(), 1);
  EXPECT_EQ(reader.derivationCount(), 1);
}

TEST(SaveCipherTest, RefusesChangedForeignOrWronglyKeyedFiles) {
  SaveCipher writer;
  const std::string good = writer.Encrypt("{\"a\":1}", kPassword, kFastIterations);
  struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
  };
  // The masks aim at particular values: 1 ^ 3 makes version 2, and 1 ^ 8 makes derivation 9. The
  // cost 1000 is 0x3E8, so flipping bit 0 of byte 6 gives 1001, still within the limit, while 0x70
  // in byte 9, the top byte, gives over a billion.
  const Damage damages[] = {
      {"flipped body byte", [](std::string f) { return Changed(f, SaveCipher::kHeaderSize, 1); }},
      {"flipped tag byte", [](std::string f) { return Changed(f, f.size() - 1, 1); }},
      {"flipped salt byte", [](std::string f) { return Changed(f, 12, 1); }},
      {"flipped nonce byte", [](std::string f) { return Changed(f, 30, 1); }},
      {"changed cost", [](std::string f) { return Changed(f, 6, 1); }},
      {"absurd cost", [](std::string f) { return Changed(f, 9, 0x70); }},
      {"truncated", [](std::string f) { return f.substr(0, 40); }},
      {"cut tag", [](std::string f) { f.pop_back(); return f; }},
      {"newer version", [](std::string f) { return Changed(f, 4, 3); }},
      {"unknown derivation", [](std::string f) { return Changed(f, 5, 8); }},
      {"plain JSON", [](std::string) { return std::string("{\"a\":1}"); }},
      {"empty", [](std::string) { return std::string(); }},
  };
  for (const Damage& damage : damages) {
    // A new reader for each case, so no key kept from an earlier one can affect the result.
    SaveCipher reader;
    EXPECT_THROW(reader.Decrypt(damage.apply(good), kPassword), SaveFormatError) << damage.name;
  }
  SaveCipher other;
  EXPECT_THROW(other.Decrypt(good, "OtherPwd"), SaveFormatError);
}

TEST(SaveCipherTest, RefusesAKeyCostAboveTheBuildsOwnWithoutDerivingAKey) {
  SaveCipher writer;
  std::string file = writer.Encrypt("{}", kPassword, kFastIterations);
  for (const uint32_t cost : {kDefaultKdfIterations + 1, uint32_t{10000000}, uint32_t{0xffffffff}, uint32_t{0}}) {
    // Writes the cost low byte first, as the header stores it: 600001 is 0x927C1 and becomes C1 27
    // 09 00.
    for (int i = 0; i < 4; ++i) file[6 + i] = static_cast<char>(cost >> (8 * i));
    SaveCipher reader;
    EXPECT_THROW(reader.Decrypt(file, kPassword), SaveFormatError) << cost;
    EXPECT_EQ(reader.derivationCount(), 0) << cost;
  }
}

TEST(SaveCipherTest, AKeyPreparedAheadIsTakenOnlyWhereItFits) {
  ScopedTempFolder folder;
  const std::filesystem::path file = folder.path() / "GameData.es3";
  const std::string plain = R"({"PlayerData":{"coin":12}})";

  // A new save: the first write takes the key made for a fresh salt.
  SaveCipher::PrepareKey(file, kPassword, kFastIterations);
  SaveCipher writer;
  const std::string written = writer.Encrypt(plain, kPassword, kFastIterations);
  EXPECT_EQ(writer.derivationCount(), 0);
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // PrepareKey looks at its header.
  std::ofstream(file, std::ios::binary) << written;

  // The next run reads that file with the key prepared from its header.
  SaveCipher::PrepareKey(file, kPassword, kFastIterations);
  SaveCipher reader;
  EXPECT_EQ(reader.Decrypt(written, kPassword), plain);
  EXPECT_EQ(reader.derivationCount(), 0);

  // A key prepared under another password or for another file is not used.
  SaveCipher::PrepareKey(file, "Other", kFastIterations);
  SaveCipher wrongPassword;
  EXPECT_EQ(wrongPassword.Decrypt(written, kPassword), plain);
  EXPECT_EQ(wrongPassword.derivationCount(), 1);
  // No file has this name, so the key is made for a fresh salt, which does not match the salt in
  // `written`.
  SaveCipher::PrepareKey(folder.path() / "missing.es3", kPassword, kFastIterations);
  SaveCipher otherFile;
  EXPECT_EQ(otherFile.Decrypt(written, kPassword), plain);
  EXPECT_EQ(otherFile.derivationCount(), 1);
}

}  // namespace
}  // namespace leapgrid
