-- Receipts of units of work. A run that must be able to tell afterwards
-- whether it was stored writes one row here inside its own unit of work:
-- when the answer to its commit is lost with the connection, the row,
-- read after reconnecting, says whether the commit was stored. A run that
-- writes a file for the bank keeps the file's bytes in its row until the
-- file has taken its final name, so a crash between the commit and the
-- file leaves the file to be written again at the next start of the
-- program on the same workstation.
CREATE TABLE MORVALINE_RECIBO (
  ID        VARCHAR(38) NOT NULL PRIMARY KEY,
  ESTACAO   VARCHAR(255) NOT NULL,
  GRAVADO   TIMESTAMP NOT NULL,
  CAMINHO   VARCHAR(4000),
  CONTEUDO  BLOB SUB_TYPE 0
);
CREATE INDEX IX_MORVALINE_RECIBO_ESTACAO ON MORVALINE_RECIBO (ESTACAO);
