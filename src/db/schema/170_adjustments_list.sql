-- What an upgrade step changed in the rows of a school, one row per value
-- changed: the step, the table, the row (its key as the school reads it),
-- the column and the value before and after. The upgrade also prints it.
CREATE TABLE MORVALINE_AJUSTES (
  PASSO   VARCHAR(100) NOT NULL,
  TABELA  VARCHAR(31) NOT NULL,
  CHAVE   VARCHAR(200) NOT NULL,
  COLUNA  VARCHAR(31) NOT NULL,
  ANTES   DOUBLE PRECISION,
  DEPOIS  DOUBLE PRECISION,
  FEITO   TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
