# The credential cipher side by side with OpenSSL: its plain table-based AES
# (the low-level AES_encrypt/AES_decrypt) and its EVP ECB (AES-NI).
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
add_executable(crypto_bench ${CMAKE_CURRENT_LIST_DIR}/crypto_bench.cpp)
target_link_libraries(crypto_bench PRIVATE morvik_crypto OpenSSL::Crypto benchmark::benchmark)
# The low-level AES calls are deprecated in OpenSSL 3 but are the table-based
# software baseline this benchmark wants.
target_compile_options(crypto_bench PRIVATE -Wno-deprecated-declarations)
set_target_properties(crypto_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
