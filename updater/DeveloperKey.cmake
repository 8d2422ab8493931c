# Run by the build when no public key was configured: keeps (or first makes) a developer key
# pair in KEYS and writes its public half into the header OUT. The secret half stays there.
if(NOT EXISTS ${KEYS}/secret.key OR NOT EXISTS ${KEYS}/public.key)
  file(REMOVE ${KEYS}/secret.key ${KEYS}/public.key)
  file(MAKE_DIRECTORY ${KEYS})
  execute_process(COMMAND ${RPK} keygen ${KEYS}/public.key ${KEYS}/secret.key RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rpk keygen failed")
  endif()
endif()
file(STRINGS ${KEYS}/public.key UPDATE_PUBLIC_KEY LIMIT_COUNT 1)
configure_file(${TEMPLATE} ${OUT} @ONLY)
