-- Numbers a run took from a counter and may give back. The take records
-- them here in its own short transaction. A row whose connection is gone
-- belongs to a run that ended: when that run never stored its work (killed,
-- or lost with its workstation), the next take of the same counter gives
-- its numbers back while they are still the last ones taken.
CREATE TABLE MORVALINE_NUMERO_TOMADO (
  ID         VARCHAR(38) NOT NULL PRIMARY KEY,
  DEVOLUCAO  VARCHAR(40) NOT NULL,
  VALORES    VARCHAR(1000) NOT NULL,
  ESTACAO    VARCHAR(255) NOT NULL,
  TOMADO     TIMESTAMP NOT NULL,
  CONEXAO    BIGINT NOT NULL
);
CREATE INDEX IX_MORVALINE_NUMERO_TOMADO ON MORVALINE_NUMERO_TOMADO (DEVOLUCAO);
